#include "app/meetings/panel/views/MeetingTranscriptSection.h"

#include "app/dictation/take/views/ColorDot.h"

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "app/meetings/panel/views/MeetingSpeakerRenamePopover.h"
#include "app/meetings/panel/views/MeetingTranscriptBlockCard.h"
#include "platform/screens/ReduceMotion.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

// The list's padding and spacing, and the 1 pt anchor after the last card.
constexpr int transcriptListTop = 8;
constexpr int transcriptListBottom = 8;
constexpr int transcriptListSide = 12;
constexpr int transcriptCardSpacing = 12;
constexpr int transcriptAnchorHeight = 1;
// Cards are built this far above and below the visible part (at least a screen).
constexpr int transcriptBuildMargin = 400;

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
  chipDot_ = new ColorDot(6, 0, this);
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

  // The list's content has no layout: cards sit at the blocks' places, and only those near the
  // visible part exist.
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(false);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  content_ = new QWidget;
  content_->setAutoFillBackground(false);
  scroll_->setWidget(content_);
  scroll_->viewport()->setAutoFillBackground(false);
  scroll_->viewport()->installEventFilter(this);
  column->addWidget(scroll_, 1);

  jump_ = new QPushButton("Jump to live", this);
  jump_->setFont(MeetingPanelStyle::font(12, QFont::DemiBold));
  jump_->setFixedHeight(28);
  jump_->setCursor(Qt::PointingHandCursor);
  jump_->setStyleSheet(QString("QPushButton { color: black; background: %1; border: none;"
                               " border-radius: 14px; padding: 0 12px; }")
                           .arg(MeetingPanelStyle::accent().name()));
  connect(jump_, &QPushButton::clicked, this, [this] { jumpToLive(); });
  jump_->hide();
  motionFrames_.setInterval(16);
  connect(&motionFrames_, &QTimer::timeout, this, [this] { stepMotion(); });

  // The follow rule reads the scroll bar: the distance from the bottom is (maximum − value).
  auto* bar = scroll_->verticalScrollBar();
  connect(bar, &QScrollBar::valueChanged, this, [this] {
    scrolled();
    if (!placing_)
      layoutBlocks();
  });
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
    static_cast<ColorDot*>(chipDot_)->setColor(
        MeetingTranscriptSectionModel::speakerColor(*model_, model_->currentSpeakerID.get())
            .value_or(MeetingPanelStyle::textFaint()));
  }
  if (!model_)
    return;

  // Blocks that did not change keep their heights; the others are estimated until built.
  auto blocks = MeetingTranscriptSectionModel::makeBlocks(model_->segments.get());
  const int width = cardWidth();
  std::vector<int> heights(blocks.size());
  entering_.clear();
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const bool same = width == measuredWidth_ && i < blocks_.size() && blocks_[i] == blocks[i];
    heights[i] = same ? heights_[i] : MeetingTranscriptBlockCard::estimatedHeight(blocks[i], width);
    if (knownIDs_.insert(blocks[i].id).second && refreshed_)
      entering_.insert(blocks[i].id);
  }
  // A new segment while following moves to the live end along the follow motion; the first
  // showing and a longer last segment keep the bottom in view at once.
  const std::size_t count = model_->segments.get().size();
  if (refreshed_ && shownSegments_ > 0 && count != shownSegments_ && state_.isAutoFollowing())
    scrollToBottom(true);
  shownSegments_ = count;
  blocks_ = std::move(blocks);
  heights_ = std::move(heights);
  measuredWidth_ = width;
  refreshed_ = true;
  layoutBlocks();
  entering_.clear();
  placeJumpButton();
}

int MeetingTranscriptSection::cardWidth() const {
  return std::max(1, scroll_->viewport()->width() - 2 * transcriptListSide);
}

void MeetingTranscriptSection::sizeContent() {
  tops_.resize(blocks_.size());
  int y = transcriptListTop;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    tops_[i] = y;
    y += heights_[i] + transcriptCardSpacing;
  }
  content_->resize(scroll_->viewport()->width(), y + transcriptAnchorHeight + transcriptListBottom);
}

int MeetingTranscriptSection::viewTop() const {
  // The scroll bar's range follows the content only once it has been laid out, so the bottom
  // is worked out here.
  const int bottom = std::max(0, content_->height() - scroll_->viewport()->height());
  return state_.isAutoFollowing() ? bottom
                                  : std::clamp(scroll_->verticalScrollBar()->value(), 0, bottom);
}

bool MeetingTranscriptSection::buildVisibleCards(int& shiftAbove) {
  const int top = viewTop();
  const int margin = std::max(transcriptBuildMargin, scroll_->viewport()->height());
  const auto from = std::lower_bound(tops_.begin(), tops_.end(), top - margin);
  std::size_t first = std::size_t(from - tops_.begin());
  if (first > 0)
    --first; // the block that starts above the margin may reach into it
  std::size_t last = first;
  while (last < blocks_.size() && tops_[last] <= top + scroll_->viewport()->height() + margin)
    ++last;
  std::vector<std::string> ids;
  for (std::size_t i = first; i < last; ++i)
    ids.push_back(blocks_[i].id);
  const auto cards = cards_.reconcile(
      ids,
      [this](const std::string& id) {
        auto* card = new MeetingTranscriptBlockCard(state_, clock_, content_);
        card->onNamePressed = [this, id] { beginRename(id); };
        return card;
      },
      clock_, [this](const std::string& id) { return entering_.count(id) > 0; });
  builtFrom_ = first;
  bool changed = false;
  for (std::size_t k = 0; k < cards.size(); ++k) {
    const std::size_t i = first + k;
    cards[k]->show(blocks_[i], look(blocks_[i]));
    const int height = cards[k]->heightAt(measuredWidth_);
    if (height == heights_[i])
      continue;
    if (tops_[i] + heights_[i] <= top)
      shiftAbove += height - heights_[i];
    heights_[i] = height;
    changed = true;
  }
  return !changed;
}

void MeetingTranscriptSection::layoutBlocks() {
  if (placing_)
    return;
  placing_ = true;
  if (cardWidth() != measuredWidth_) {
    measuredWidth_ = cardWidth();
    for (std::size_t i = 0; i < blocks_.size(); ++i)
      heights_[i] = MeetingTranscriptBlockCard::estimatedHeight(blocks_[i], measuredWidth_);
  }
  auto* bar = scroll_->verticalScrollBar();
  // Built cards replace their estimates; a change above the visible part moves the view with
  // it, so what the user reads stays in place. A few rounds settle it.
  for (int round = 0; round < 4; ++round) {
    sizeContent();
    int shiftAbove = 0;
    const bool settled = buildVisibleCards(shiftAbove);
    if (shiftAbove && !state_.isAutoFollowing())
      bar->setValue(bar->value() + shiftAbove);
    if (settled)
      break;
  }
  sizeContent();
  const auto& built = cards_.order();
  for (std::size_t k = 0; k < built.size(); ++k) {
    const std::size_t i = builtFrom_ + k;
    auto* card = cards_.find(built[k]);
    card->setGeometry(transcriptListSide, tops_[i], measuredWidth_, heights_[i]);
    if (card->isHidden())
      card->setVisible(true);
  }
  if (state_.isAutoFollowing())
    scrollToBottom();
  placing_ = false;
}

MeetingTranscriptBlockCard::Look
MeetingTranscriptSection::look(const MeetingTranscriptBlock& block) const {
  return {MeetingTranscriptSectionModel::speakerName(*model_, block.speakerID),
          MeetingTranscriptSectionModel::speakerColor(*model_, block.speakerID),
          MeetingTranscriptSectionModel::isCurrentSpeakerBlock(*model_, block.speakerID)};
}

std::vector<std::string> MeetingTranscriptSection::blockIDs() const {
  std::vector<std::string> ids;
  ids.reserve(blocks_.size());
  for (const auto& block : blocks_)
    ids.push_back(block.id);
  return ids;
}

bool MeetingTranscriptSection::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize && refreshed_)
    layoutBlocks();
  return QWidget::eventFilter(watched, event);
}

void MeetingTranscriptSection::scrollToBottom(bool animated) {
  // New content changes the range only after its layout; the range handler pins it again.
  auto* bar = scroll_->verticalScrollBar();
  if (animated) {
    if (!scrollAnimating_)
      scrollFrom_ = bar->value();
    scrollAnimating_ = true;
    scrollProgress_.set(0);
    scrollProgress_.animate(1, TimingCurve::easeOut(motionSeconds), clock_.now());
    motionFrames_.start();
    return;
  }
  if (scrollAnimating_)
    return; // the running motion ends at the bottom as it is then
  bar->setValue(bar->maximum());
}

void MeetingTranscriptSection::stepMotion() {
  const auto now = clock_.now();
  if (scrollAnimating_) {
    auto* bar = scroll_->verticalScrollBar();
    const double p = scrollProgress_.value(now);
    const bool done = scrollProgress_.isSettled(now);
    if (done)
      scrollAnimating_ = false;
    bar->setValue(done ? bar->maximum()
                       : scrollFrom_ + int(std::lround((bar->maximum() - scrollFrom_) * p)));
  }
  placeJumpButton();
  if (!scrollAnimating_ && pill_.isSettled(now))
    motionFrames_.stop();
}

double MeetingTranscriptSection::jumpToLiveOffset() const {
  // Coming in it rises from below; going out it only fades.
  if (!pillWanted_ || ReduceMotion::isOn())
    return 0;
  return 8 * (1 - jumpToLiveOpacity());
}

void MeetingTranscriptSection::scrolled() {
  if (scrollAnimating_)
    return; // the program on its way to the live end, not the user leaving it
  const auto* bar = scroll_->verticalScrollBar();
  if (state_.scrolled(
          MeetingTranscriptScrollTracker::distanceFromBottom(bar->value(), bar->maximum())))
    placeJumpButton();
}

void MeetingTranscriptSection::jumpToLive() {
  state_.jumpToLive();
  scrollToBottom(true);
  placeJumpButton();
}

void MeetingTranscriptSection::reveal(const std::string& segmentID) {
  scrollAnimating_ = false; // the reveal's place wins over the way to the live end
  if (!row(segmentID)) {
    // A block far from the view has no card yet: bring its place into view to build it.
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      const auto& segments = blocks_[i].segments;
      if (std::any_of(segments.begin(), segments.end(),
                      [&](const auto& s) { return s.id == segmentID; })) {
        // Far from the bottom: the tracking would turn following off on this scroll anyway.
        const int target = tops_[i] + heights_[i] / 2 - scroll_->viewport()->height() / 2;
        state_.scrolled(double(content_->height() - target));
        scroll_->verticalScrollBar()->setValue(target);
        layoutBlocks();
        break;
      }
    }
  }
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
  const auto now = clock_.now();
  if (const bool wanted = showsJumpToLive(); wanted != pillWanted_) {
    pillWanted_ = wanted;
    pill_.animate(wanted ? 1 : 0, TimingCurve::easeOut(motionSeconds), now);
    motionFrames_.start();
  }
  const double opacity = pill_.value(now);
  const bool shown = pillWanted_ || opacity > 0;
  if (jump_->isVisible() != shown)
    jump_->setVisible(shown);
  // The effect only while it fades: an opacity effect cannot be drawn inside another fade.
  if (opacity < 1 && shown) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(jump_->graphicsEffect());
    if (!effect) {
      effect = new QGraphicsOpacityEffect(jump_);
      jump_->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
  } else if (jump_->graphicsEffect()) {
    jump_->setGraphicsEffect(nullptr);
  }
  jump_->adjustSize();
  jump_->move((width() - jump_->width()) / 2,
              height() - 12 - jump_->height() + int(std::lround(jumpToLiveOffset())));
  jump_->raise();
}

} // namespace orv
