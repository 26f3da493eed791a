#pragma once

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
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace orv {

class MeetingLiveModel;
class MeetingSpeakerRenamePopover;

// The transcript tab: the segments in speaker blocks, one card each, following the newest text
// while the list stays at the bottom, with "Jump to live" while it does not. It centres and
// flashes a line on "MeetingRevealSegment" and renames a block's speaker from its name.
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
  std::vector<std::string> blockIDs() const { return cards_.order(); }
  MeetingTranscriptBlockCard* card(const std::string& blockID) const;
  // The row of a segment, for reveals and tests; null when no card shows it.
  QWidget* row(const std::string& segmentID) const;
  void jumpToLive();
  void reveal(const std::string& segmentID);
  // Opens the rename popover of a block's speaker (nothing for an unattributed block).
  MeetingSpeakerRenamePopover* beginRename(const std::string& blockID);
  // Runs a refresh now instead of at the next turn of the event loop.
  void refreshNow() { refresh(); }

protected:
  void resizeEvent(QResizeEvent*) override;

private:
  void refresh();
  void scrollToBottom();
  void scrolled();
  void placeJumpButton();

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
  QVBoxLayout* layout_;
  QPushButton* jump_;
  MeetingKeyedCards<MeetingTranscriptBlockCard> cards_;
  QTimer flashFrames_;
  MeetingModelWatch watch_;
};

} // namespace orv
