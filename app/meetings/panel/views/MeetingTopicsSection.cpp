/*
 * Keeps the topic cards in step with the live model by sending all updates through refresh(). The
 * constructor puts an empty-state widget and a scroll area in one column, subscribes to the model
 * and refreshes once; later model signals and header clicks take the same path. A pass gets the
 * topics to show from the section model, reconciles the keyed cards against their IDs, fills the
 * cards and then makes one of the two widgets visible.
 */
#include "app/meetings/panel/views/MeetingTopicsSection.h"

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "app/meetings/panel/views/MeetingSymbolView.h"
#include "app/meetings/panel/views/MeetingTopicCardView.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv {

MeetingTopicsSection::MeetingTopicsSection(std::shared_ptr<MeetingLiveModel> model, Clock& clock,
                                           QWidget* parent)
    : QWidget(parent), model_(std::move(model)), clock_(clock) {
  MeetingPanelStyle::paintSurface(this);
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
  layout_ = new QVBoxLayout(content);
  layout_->setContentsMargins(12, 0, 12, 12);
  layout_->setSpacing(8);
  layout_->addStretch(1);
  scroll_->setWidget(content);
  scroll_->viewport()->setAutoFillBackground(false);
  column->addWidget(scroll_, 1);

  // Without a model nothing is watched, and the refresh below finds no topics and leaves the empty
  // state on view.
  if (model_)
    watch_.watch({&model_->topics.changed, &model_->insights.changed, &model_->segments.changed,
                  &model_->speakers.changed, &model_->phase.changed},
                 [this] { refresh(); });
  refresh();
}

MeetingTopicsSection::~MeetingTopicsSection() {}

bool MeetingTopicsSection::showsEmptyState() const {
  return cards_.empty();
}

MeetingTopicCardView* MeetingTopicsSection::card(const std::string& topicID) const {
  return cards_.find(topicID);
}

// Expansion lives in state_, which is not among the watched signals, so the cards have to be
// refreshed here.
void MeetingTopicsSection::toggleExpand(const std::string& topicID) {
  state_.toggleExpand(topicID);
  refresh();
}

void MeetingTopicsSection::refresh() {
  const auto shown =
      model_ ? MeetingTopicsSectionModel::shownTopics(*model_) : std::vector<MeetingTopic>{};
  std::vector<std::string> ids;
  for (const auto& topic : shown)
    ids.push_back(topic.id);
  // The IDs follow the order of shown, and the loop below pairs cards[i] with shown[i], so it
  // relies on getting one card per ID in that order.
  const auto cards = cards_.reconcile(
      ids,
      [this](const std::string& id) {
        // Without a model shown is empty, so there is no ID to build a card for and model_ can be
        // dereferenced.
        auto* card = new MeetingTopicCardView(*model_, clock_, scroll_->widget());
        // The ID is captured by value because the callback outlives this pass's list of IDs.
        card->onToggleExpand = [this, id] { toggleExpand(id); };
        return card;
      },
      clock_);
  for (std::size_t i = 0; i < shown.size(); ++i)
    cards[i]->show(shown[i], MeetingTopicsSectionModel::isLiveActive(*model_, shown, shown[i]),
                   state_.isExpanded(shown[i].id));
  MeetingKeyedCards<MeetingTopicCardView>::placeInOrder(layout_, cards);
  empty_->setVisible(shown.empty());
  scroll_->setVisible(!shown.empty());
}

} // namespace orv
