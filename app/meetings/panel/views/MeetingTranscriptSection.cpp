#include "app/meetings/panel/views/MeetingTranscriptSection.h"

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "app/meetings/panel/views/MeetingSpeakerRenamePopover.h"
#include "app/meetings/panel/views/MeetingTranscriptBlockCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orv {
namespace {

// The current speaker's 6 pt dot in the header chip.
class TranscriptChipDot : public QWidget {
public:
  explicit TranscriptChipDot(QWidget* parent) : QWidget(parent) { setFixedSize(6, 6); }
  QColor color;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(rect()));
  }
};

} // namespace

MeetingTranscriptSection::MeetingTranscriptSection(std::shared_ptr<MeetingLiveModel> model,
                                                   Clock& clock, Executor& executor,
                                                   NotificationCenter& center, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), clock_(clock), center_(center),
      state_(clock, executor) {
  MeetingPanelStyle::paintSurface(this);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(12, 8, 12, 0);
  header->setSpacing(6);
  header->addWidget(MeetingPanelStyle::heading("TRANSCRIPT"));
  header->addStretch(1);
  chipDot_ = new TranscriptChipDot(this);
  chipLabel_ = MeetingPanelStyle::label({}, 11, MeetingPanelStyle::textSecondary(), QFont::Medium);
  header->addWidget(chipDot_);
  header->addWidget(chipLabel_);
  column->addLayout(header);

  empty_ = MeetingPanelStyle::label("Listening. The transcript starts when someone speaks.", 13,
                                    MeetingPanelStyle::textSecondary());
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setWordWrap(true);
  empty_->setContentsMargins(16, 0, 16, 0);
  column->addWidget(empty_, 1);

  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  content_ = new QWidget;
  content_->setAutoFillBackground(false);
  layout_ = new QVBoxLayout(content_);
  layout_->setContentsMargins(12, 8, 12, 8);
  layout_->setSpacing(12);
  layout_->addStretch(1);
  scroll_->setWidget(content_);
  scroll_->viewport()->setAutoFillBackground(false);
  column->addWidget(scroll_, 1);

  jump_ = new QPushButton("Jump to live", this);
  jump_->setFont(MeetingPanelStyle::font(12, QFont::DemiBold));
  jump_->setFixedHeight(28);
  jump_->setCursor(Qt::PointingHandCursor);
  jump_->setStyleSheet(QString("QPushButton { color: black; background: %1; border: none;"
                               " border-radius: 14px; padding: 0 12px; }")
                           .arg(MeetingPanelStyle::accent().name()));
  connect(jump_, &QPushButton::clicked, this, [this] { jumpToLive(); });

  // The follow rule reads the scroll bar: the distance from the bottom is (maximum − value).
  auto* bar = scroll_->verticalScrollBar();
  connect(bar, &QScrollBar::valueChanged, this, [this] { scrolled(); });
  connect(bar, &QScrollBar::rangeChanged, this, [this] {
    if (state_.isAutoFollowing())
      scrollToBottom(); // new or longer text keeps the bottom in view
    scrolled();
  });

  flashFrames_.setInterval(16);
  connect(&flashFrames_, &QTimer::timeout, this, [this] {
    if (auto* r = state_.flashingSegmentID() ? row(*state_.flashingSegmentID()) : nullptr)
      r->update();
    if (!state_.flashingSegmentID())
      flashFrames_.stop();
  });
  state_.onFlashCleared = [this] {
    flashFrames_.stop();
    content_->update();
    for (auto* child : content_->findChildren<QWidget*>())
      child->update();
  };

  if (model_)
    watch_.watch(
        {&model_->segments.changed, &model_->speakers.changed, &model_->currentSpeakerID.changed},
        [this] { refresh(); });
  revealToken_ = center_.addObserver("MeetingRevealSegment", [this](const Notification& note) {
    // Only a string under "segmentID" counts; anything else is ignored.
    if (!note.userInfo.is_object())
      return;
    const auto it = note.userInfo.find("segmentID");
    if (it != note.userInfo.end() && it->is_string() && !showsEmptyState())
      reveal(it->get<std::string>());
  });
  refresh();
}

MeetingTranscriptSection::~MeetingTranscriptSection() {
  center_.removeObserver(revealToken_);
}

bool MeetingTranscriptSection::showsEmptyState() const {
  return !model_ || model_->segments.get().empty();
}

bool MeetingTranscriptSection::showsJumpToLive() const {
  return state_.showsJumpToLive(!showsEmptyState());
}

MeetingTranscriptBlockCard* MeetingTranscriptSection::card(const std::string& blockID) const {
  return cards_.find(blockID);
}

QWidget* MeetingTranscriptSection::row(const std::string& segmentID) const {
  for (const auto& [id, card] : cards_.all())
    if (auto* r = card->row(segmentID))
      return r;
  return nullptr;
}

void MeetingTranscriptSection::refresh() {
  const bool empty = showsEmptyState();
  empty_->setVisible(empty);
  scroll_->setVisible(!empty);
  const auto current =
      model_ ? MeetingTranscriptSectionModel::currentSpeakerLabel(*model_) : std::nullopt;
  chipLabel_->setVisible(current.has_value());
  chipDot_->setVisible(current.has_value());
  if (current) {
    chipLabel_->setText(QString::fromStdString(*current));
    static_cast<TranscriptChipDot*>(chipDot_)->color =
        MeetingTranscriptSectionModel::speakerColor(*model_, model_->currentSpeakerID.get())
            .value_or(MeetingPanelStyle::textFaint());
    chipDot_->update();
  }
  if (!model_)
    return;

  const auto blocks = MeetingTranscriptSectionModel::makeBlocks(model_->segments.get());
  std::vector<std::string> ids;
  for (const auto& block : blocks)
    ids.push_back(block.id);
  const auto cards = cards_.reconcile(
      ids,
      [this](const std::string& id) {
        auto* card = new MeetingTranscriptBlockCard(state_, clock_, content_);
        card->onNamePressed = [this, id] { beginRename(id); };
        return card;
      },
      clock_);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto& speakerID = blocks[i].speakerID;
    cards[i]->show(blocks[i],
                   {MeetingTranscriptSectionModel::speakerName(*model_, speakerID),
                    MeetingTranscriptSectionModel::speakerColor(*model_, speakerID),
                    MeetingTranscriptSectionModel::isCurrentSpeakerBlock(*model_, speakerID)});
  }
  MeetingKeyedCards<MeetingTranscriptBlockCard>::placeInOrder(layout_, cards);
  if (state_.isAutoFollowing())
    scrollToBottom();
  placeJumpButton();
}

void MeetingTranscriptSection::scrollToBottom() {
  // New content changes the range only after its layout; the range handler pins it again.
  auto* bar = scroll_->verticalScrollBar();
  bar->setValue(bar->maximum());
}

void MeetingTranscriptSection::scrolled() {
  const auto* bar = scroll_->verticalScrollBar();
  if (state_.scrolled(
          MeetingTranscriptScrollTracker::distanceFromBottom(bar->value(), bar->maximum())))
    placeJumpButton();
}

void MeetingTranscriptSection::jumpToLive() {
  state_.jumpToLive();
  scrollToBottom();
  placeJumpButton();
}

void MeetingTranscriptSection::reveal(const std::string& segmentID) {
  if (auto* r = row(segmentID)) {
    const int centre = r->mapTo(content_, QPoint(0, r->height() / 2)).y();
    scroll_->verticalScrollBar()->setValue(centre - scroll_->viewport()->height() / 2);
  }
  state_.reveal(segmentID);
  flashFrames_.start();
  if (auto* r = row(segmentID))
    r->update();
}

MeetingSpeakerRenamePopover* MeetingTranscriptSection::beginRename(const std::string& blockID) {
  auto* card = this->card(blockID);
  if (!card || !card->block().speakerID || !model_)
    return nullptr;
  const auto speakerID = *card->block().speakerID;
  auto* popover = new MeetingSpeakerRenamePopover(
      MeetingTranscriptSectionModel::speakerName(*model_, speakerID), "Speaker name", this);
  popover->onSave = [this, popover, speakerID](const std::string& name) {
    model_->onRenameSpeaker(speakerID, name);
    popover->close();
  };
  popover->onCancel = [popover] { popover->close(); };
  popover->popUp(card->nameButton());
  return popover;
}

void MeetingTranscriptSection::resizeEvent(QResizeEvent*) {
  placeJumpButton();
}

void MeetingTranscriptSection::placeJumpButton() {
  jump_->setVisible(showsJumpToLive());
  jump_->adjustSize();
  jump_->move((width() - jump_->width()) / 2, height() - 12 - jump_->height());
  jump_->raise();
}

} // namespace orv
