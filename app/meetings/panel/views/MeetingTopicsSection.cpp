#include "app/meetings/panel/views/MeetingTopicsSection.h"

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/views/MeetingEntranceEffect.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "app/meetings/panel/views/MeetingSymbolView.h"
#include "app/meetings/panel/views/MeetingTopicCardView.h"
#include "platform/screens/ReduceMotion.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv {

MeetingTopicsSection::MeetingTopicsSection(std::shared_ptr<MeetingLiveModel> model, Clock& clock,
                                           QWidget* parent)
    : QWidget(parent), model_(std::move(model)), clock_(clock) {
  setAutoFillBackground(true);
  auto pal = palette();
  pal.setColor(QPalette::Window, MeetingPanelStyle::surface());
  setPalette(pal);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addSpacing(4);

  empty_ = new QWidget(this);
  auto* emptyColumn = new QVBoxLayout(empty_);
  emptyColumn->setContentsMargins(24, 24, 24, 24);
  emptyColumn->setSpacing(12);
  emptyColumn->addStretch(1);
  emptyColumn->addWidget(new MeetingSymbolView("folder", 22, MeetingPanelStyle::textFaint(), 26), 0,
                         Qt::AlignHCenter);
  auto* text =
      MeetingPanelStyle::label("Topics appear here about 30 seconds into the conversation.", 13,
                               MeetingPanelStyle::textSecondary());
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignCenter);
  emptyColumn->addWidget(text);
  emptyColumn->addStretch(1);
  column->addWidget(empty_, 1);

  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  cards_ = new QVBoxLayout(content);
  cards_->setContentsMargins(12, 0, 12, 12);
  cards_->setSpacing(8);
  cards_->addStretch(1);
  scroll_->setWidget(content);
  scroll_->viewport()->setAutoFillBackground(false);
  column->addWidget(scroll_, 1);

  if (model_) {
    auto again = [this] { refresh(); };
    for (auto* signal :
         {&model_->topics.changed, &model_->insights.changed, &model_->segments.changed,
          &model_->speakers.changed, &model_->phase.changed})
      connections_.push_back({signal, signal->connect(again)});
  }
  refresh();
}

MeetingTopicsSection::~MeetingTopicsSection() {
  for (auto [signal, connection] : connections_)
    signal->disconnect(connection);
}

bool MeetingTopicsSection::showsEmptyState() const {
  return order_.empty();
}

MeetingTopicCardView* MeetingTopicsSection::card(const std::string& topicID) const {
  const auto it = cardsByID_.find(topicID);
  return it == cardsByID_.end() ? nullptr : it->second;
}

void MeetingTopicsSection::toggleExpand(const std::string& topicID) {
  state_.toggleExpand(topicID);
  refresh();
}

void MeetingTopicsSection::refresh() {
  const auto shown =
      model_ ? MeetingTopicsSectionModel::shownTopics(*model_) : std::vector<MeetingTopic>{};
  const bool reduceMotion = ReduceMotion::isOn();
  std::map<std::string, MeetingTopicCardView*> kept;
  order_.clear();
  for (const auto& topic : shown) {
    auto* card = this->card(topic.id);
    if (!card) {
      card = new MeetingTopicCardView(*model_, clock_, scroll_->widget());
      card->onToggleExpand = [this, id = topic.id] { toggleExpand(id); };
      if (firstShown_)
        MeetingEntranceEffect::play(card, clock_, reduceMotion);
    }
    cardsByID_.erase(topic.id);
    card->show(topic, MeetingTopicsSectionModel::isLiveActive(*model_, shown, topic),
               state_.isExpanded(topic.id));
    kept[topic.id] = card;
    order_.push_back(topic.id);
  }
  // A card may be going away from inside one of its own handlers: delete it later.
  for (auto& [id, gone] : cardsByID_) {
    gone->hide();
    gone->deleteLater();
  }
  cardsByID_ = std::move(kept);
  for (std::size_t i = 0; i < order_.size(); ++i) {
    auto* card = cardsByID_[order_[i]];
    if (cards_->indexOf(card) != int(i)) {
      cards_->removeWidget(card);
      cards_->insertWidget(int(i), card);
    }
    card->setVisible(true);
  }
  firstShown_ = true;
  empty_->setVisible(order_.empty());
  scroll_->setVisible(!order_.empty());
}

} // namespace orv
