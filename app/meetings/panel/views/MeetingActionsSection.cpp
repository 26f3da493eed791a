#include "app/meetings/panel/views/MeetingActionsSection.h"

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/MeetingActionsSectionModel.h"
#include "app/meetings/panel/views/MeetingActionCardView.h"
#include "app/meetings/panel/views/MeetingEntranceEffect.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "app/meetings/panel/views/MeetingSymbolView.h"
#include "platform/screens/ReduceMotion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orv {

MeetingActionsSection::MeetingActionsSection(std::shared_ptr<MeetingLiveModel> model, Clock& clock,
                                             NotificationCenter& center, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), clock_(clock), center_(center) {
  setAutoFillBackground(true);
  auto pal = palette();
  pal.setColor(QPalette::Window, MeetingPanelStyle::surface());
  setPalette(pal);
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

  if (model_) {
    auto again = [this] { refresh(); };
    for (auto* signal : {&model_->insights.changed, &model_->speakers.changed,
                         &model_->topics.changed, &model_->segments.changed})
      connections_.push_back({signal, signal->connect(again)});
  }
  refresh();
}

MeetingActionsSection::~MeetingActionsSection() {
  for (auto [signal, connection] : connections_)
    signal->disconnect(connection);
}

bool MeetingActionsSection::showsEmptyState() const {
  return order_.empty();
}

MeetingActionCardView* MeetingActionsSection::card(const std::string& insightID) const {
  const auto it = cardsByID_.find(insightID);
  return it == cardsByID_.end() ? nullptr : it->second;
}

void MeetingActionsSection::refresh() {
  const auto groups =
      model_ ? MeetingActionsSectionModel::groups(*model_) : MeetingActionsSectionModel::Groups{};
  const bool reduceMotion = ReduceMotion::isOn();
  // Take everything out of the layout; cards are kept by ID, headers are made again.
  while (auto* item = groups_->takeAt(0)) {
    if (auto* w = item->widget(); w && w->property("actionsHeader").toBool())
      delete w;
    delete item;
  }
  std::map<std::string, MeetingActionCardView*> kept;
  order_.clear();
  auto addGroup = [&](const char* title, const std::vector<MeetingInsight>& insights) {
    if (insights.empty())
      return;
    auto* header = MeetingPanelStyle::heading(title, this);
    header->setProperty("actionsHeader", true);
    header->setContentsMargins(4, 0, 4, 0);
    if (!order_.empty())
      groups_->addSpacing(8); // 16 between groups
    groups_->addWidget(header);
    order_.push_back(title);
    for (const auto& insight : insights) {
      auto* card = this->card(insight.id);
      if (!card) {
        card = new MeetingActionCardView(*model_, clock_, center_, this);
        if (firstShown_)
          MeetingEntranceEffect::play(card, clock_, reduceMotion);
      }
      cardsByID_.erase(insight.id);
      card->show(insight);
      card->setVisible(true);
      kept[insight.id] = card;
      groups_->addWidget(card);
      order_.push_back(insight.id);
    }
  };
  addGroup("ACTIONS", groups.actions);
  addGroup("DECISIONS", groups.decisions);
  // A card may be going away from inside its own button's click: delete it later.
  for (auto& [id, gone] : cardsByID_) {
    gone->hide();
    gone->deleteLater();
  }
  cardsByID_ = std::move(kept);
  firstShown_ = true;
  empty_->setVisible(order_.empty());
}

} // namespace orv
