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
        return new MeetingActionCardView(*model_, clock_, center_, this);
      },
      clock_);
  // Take everything out of the layout; cards are kept by ID, headers are made again.
  while (auto* item = groups_->takeAt(0)) {
    if (auto* w = item->widget(); w && w->property("actionsHeader").toBool())
      delete w;
    delete item;
  }
  order_.clear();
  for (std::size_t i = 0; i < insights.size(); ++i) {
    const bool decision = i >= groups.actions.size();
    if (i == 0 || (decision && i == groups.actions.size())) {
      const char* title = decision ? "DECISIONS" : "ACTIONS";
      auto* header = MeetingPanelStyle::heading(title, this);
      header->setProperty("actionsHeader", true);
      header->setContentsMargins(4, 0, 4, 0);
      if (!order_.empty())
        groups_->addSpacing(8); // 16 between groups
      groups_->addWidget(header);
      order_.push_back(title);
    }
    cards[i]->show(insights[i]);
    cards[i]->setVisible(true);
    groups_->addWidget(cards[i]);
    order_.push_back(insights[i].id);
  }
  empty_->setVisible(insights.empty());
}

} // namespace orv
