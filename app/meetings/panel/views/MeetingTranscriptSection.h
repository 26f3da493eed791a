#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/meetings/panel/MeetingModelWatch.h"
#include "app/meetings/panel/MeetingTranscriptSectionModel.h"
#include "app/meetings/panel/views/MeetingKeyedCards.h"
#include "app/meetings/panel/views/MeetingTranscriptBlockCard.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/NotificationCenter.h"

#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

namespace orv {

class MeetingLiveModel;
class MeetingSpeakerRenamePopover;

// The transcript tab: the segments in speaker blocks, one card each, following the newest text
// while the list stays at the bottom, with "Jump to live" while it does not. It centres and
// flashes a line on "MeetingRevealSegment" and renames a block's speaker from its name.
// A long meeting has thousands of blocks: only those near the visible part of the list have
// cards; the others take their place by an estimated height until they are built.
class MeetingTranscriptSection : public QWidget {
public:
  MeetingTranscriptSection(std::shared_ptr<MeetingLiveModel> model, Clock& clock,
                           Executor& executor,
                           NotificationCenter& center = NotificationCenter::defaultCenter(),
                           QWidget* parent = nullptr);
  ~MeetingTranscriptSection() override;

  const MeetingTranscriptSectionModel& state() const { return state_; }
  bool showsEmptyState() const;
  bool showsJumpToLive() const;
  QScrollArea* list() const { return scroll_; }
  QPushButton* jumpToLiveButton() const { return jump_; }
  std::vector<std::string> blockIDs() const;
  // The card of a block; null while the block is too far from the visible part to be built.
  MeetingTranscriptBlockCard* card(const std::string& blockID) const;
  // The blocks that have cards now, in order.
  const std::vector<std::string>& builtBlockIDs() const { return cards_.order(); }
  // The row of a segment, for reveals and tests; null when no card shows it.
  QWidget* row(const std::string& segmentID) const;
  void jumpToLive();
  void reveal(const std::string& segmentID);
  // Opens the rename popover of a block's speaker (nothing for an unattributed block).
  MeetingSpeakerRenamePopover* beginRename(const std::string& blockID);
  // Runs a refresh now instead of at the next turn of the event loop.
  void refreshNow() { refresh(); }
  // Following to the live end after a new segment, and "Jump to live", scroll along a 0.25 s
  // ease-out, which also carries the pill in (a fade rising 8 pt, only the fade with reduce
  // motion) and out (a fade).
  static constexpr double motionSeconds = 0.25;
  bool isScrollAnimating() const { return scrollAnimating_; }
  bool isInMotion() const { return motionFrames_.isActive(); }
  double jumpToLiveOpacity() const { return pill_.value(clock_.now()); }
  double jumpToLiveOffset() const; // points below its resting place

protected:
  void resizeEvent(QResizeEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void refresh();
  // Sizes the list for the blocks' heights and builds the cards near the visible part.
  void layoutBlocks();
  // Builds the cards near the visible part and takes their own heights; false when a height
  // changed (the list is sized again). `shiftAbove` gets the change above the visible part.
  bool buildVisibleCards(int& shiftAbove);
  void sizeContent();
  int viewTop() const;
  int cardWidth() const;
  MeetingTranscriptBlockCard::Look look(const MeetingTranscriptBlock& block) const;
  // At once, or along the follow motion.
  void scrollToBottom(bool animated = false);
  void scrolled();
  void placeJumpButton();
  void stepMotion();

  std::shared_ptr<MeetingLiveModel> model_;
  Clock& clock_;
  NotificationCenter& center_;
  NotificationCenter::Token revealToken_ = 0;
  MeetingTranscriptSectionModel state_;
  QLabel* chipLabel_;
  QWidget* chipDot_;
  QLabel* empty_;
  QScrollArea* scroll_;
  QWidget* content_;
  QPushButton* jump_;
  std::vector<MeetingTranscriptBlock> blocks_;
  std::vector<int> heights_;  // per block: a built card's own, else the estimate
  std::vector<int> tops_;     // per block, in the list's content
  int measuredWidth_ = -1;    // the card width the heights are for
  std::size_t builtFrom_ = 0; // the index of the first built block
  std::unordered_set<std::string> knownIDs_;
  std::unordered_set<std::string> entering_; // blocks new in this refresh: their cards enter
  bool refreshed_ = false;
  bool placing_ = false;
  MeetingKeyedCards<MeetingTranscriptBlockCard> cards_;
  QTimer flashFrames_;
  MeetingModelWatch watch_;
  std::size_t shownSegments_ = 0;
  // The follow motion: from `scrollFrom_` to the list's bottom as it is at each frame.
  AnimatedValue scrollProgress_{1};
  int scrollFrom_ = 0;
  bool scrollAnimating_ = false;
  // The pill: 0 gone, 1 in place; `pillWanted_` is where it is going.
  AnimatedValue pill_{0};
  bool pillWanted_ = false;
  QTimer motionFrames_;
};

} // namespace orv
