/*
 * Rebuilds the list from the model on every watched change and keeps what it can of the old one. A
 * refresh takes the grouped insights, flattens them with actions first, lets cards_ reuse or make
 * one card per ID, and hands each card its current insight. The layout is redone when the sequence
 * of headers and IDs differs from order_. That sequence also decides the empty state, since a
 * header is added just when an insight follows it.
 */
#include "app/meetings/panel/views/MeetingActionsSection.h"

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/MeetingActionsSectionModel.h"
#include "app/meetings/panel/views/MeetingActionCardView.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "app/meetings/panel/views/MeetingSymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orv {

MeetingActionsSection::MeetingActionsSection(std::shared_ptr<MeetingLiveModel> model, Clock& clock,
                                             NotificationCenter& center, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), clock_(clock), center_(center) {
  MeetingPanelStyle::paintSurface(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);

  empty_ = new QWidget(this);
  auto* emptyRow = new QHBoxLayout(empty_);
  emptyRow->setContentsMargins(12, 24, 12, 24);
  emptyRow->setSpacing(8);
  emptyRow->addStretch(1);
  emptyRow->addWidget(new MeetingSymbolView("pin", 13, MeetingPanelStyle::textSecondary(), 16));
  auto* text = MeetingPanelStyle::label("Actions and decisions get pinned here as they come up.",
                                        13, MeetingPanelStyle::textSecondary());
  text->setWordWrap(true);
  emptyRow->addWidget(text);
  emptyRow->addStretch(1);
  column->addWidget(empty_);

  groups_ = new QVBoxLayout;
  groups_->setSpacing(8);
  column->addLayout(groups_);
  column->addStretch(1);

  // Without a model nothing is watched, and the refresh below leaves the empty state showing.
  if (model_)
    watch_.watch({&model_->insights.changed, &model_->speakers.changed, &model_->topics.changed,
                  &model_->segments.changed},
                 [this] { refresh(); });
  refresh();
}

MeetingActionsSection::~MeetingActionsSection() {}

bool MeetingActionsSection::showsEmptyState() const {
  return order_.empty();
}

void MeetingActionsSection::relayout(const std::vector<MeetingActionCardView*>& cards,
                                     const std::vector<std::string>& order) {
  // Headers are made again; cards are kept by ID.
  while (auto* item = groups_->takeAt(0)) {
    if (auto* w = item->widget(); w && w->property("actionsHeader").toBool())
      delete w;
    delete item;
  }
  std::size_t next = 0;
  for (const auto& entry : order) {
    if (entry == "ACTIONS" || entry == "DECISIONS") {
      auto* header = MeetingPanelStyle::heading(QString::fromStdString(entry), this);
      header->setProperty("actionsHeader", true);
      header->setContentsMargins(4, 0, 4, 0);
      if (groups_->count())
        groups_->addSpacing(8); // 16 between groups
      groups_->addWidget(header);
      continue;
    }
    cards[next]->setVisible(true);
    groups_->addWidget(cards[next++]);
  }
  order_ = order;
}

MeetingActionCardView* MeetingActionsSection::card(const std::string& insightID) const {
  return cards_.find(insightID);
}

void MeetingActionsSection::refresh() {
  const auto groups =
      model_ ? MeetingActionsSectionModel::groups(*model_) : MeetingActionsSectionModel::Groups{};
  std::vector<MeetingInsight> insights = groups.actions;
  insights.insert(insights.end(), groups.decisions.begin(), groups.decisions.end());
  std::vector<std::string> ids;
  for (const auto& insight : insights)
    ids.push_back(insight.id);
  const auto cards = cards_.reconcile(
      ids,
      [this](const std::string&) {
        // model_ can be dereferenced here because without a model there are no IDs to make cards
        // for.
        return new MeetingActionCardView(*model_, clock_, center_, this);
      },
      clock_);
  std::vector<std::string> order;
  for (std::size_t i = 0; i < insights.size(); ++i) {
    // With two actions and one decision, i = 0 adds "ACTIONS" and i = 2 adds "DECISIONS". With no
    // actions both tests meet at i = 0, and the one header is "DECISIONS".
    if (i == 0 || i == groups.actions.size())
      order.push_back(i < groups.actions.size() ? "ACTIONS" : "DECISIONS");
    order.push_back(insights[i].id);
  }
  // Runs even when the order is unchanged, so edits to an insight reach its card without a new
  // layout.
  for (std::size_t i = 0; i < insights.size(); ++i)
    cards[i]->show(insights[i]);
  if (order != order_)
    relayout(cards, order);
  empty_->setVisible(insights.empty());
}

} // namespace orv
