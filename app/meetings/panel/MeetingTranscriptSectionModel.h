#pragma once

#include "app/meetings/panel/MeetingTranscriptBlock.h"
#include "app/meetings/panel/MeetingTranscriptScrollTracker.h"
#include "base/Clock.h"
#include "base/Executor.h"

#include <QColor>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class MeetingLiveModel;

// What the transcript tab shows and the state it keeps while shown: the speaker blocks, their
// labels and colours, auto-follow and the flash of a revealed line. Time comes from the clock;
// the delayed clear of a flash runs on the executor (the main one in the app).
class MeetingTranscriptSectionModel {
public:
  static constexpr double flashStartOpacity = 0.18;
  static constexpr double flashFadeSeconds = 1.2;
  static constexpr double flashClearSeconds = 1.25;

  MeetingTranscriptSectionModel(Clock& clock, Executor& executor);
  ~MeetingTranscriptSectionModel();
  MeetingTranscriptSectionModel(const MeetingTranscriptSectionModel&) = delete;
  MeetingTranscriptSectionModel& operator=(const MeetingTranscriptSectionModel&) = delete;

  // Maximal runs of one speaker in model order; no filtering, no sorting.
  static std::vector<MeetingTranscriptBlock>
  makeBlocks(const std::vector<MeetingTranscriptSegment>& segments);
  // The block's label: "Someone" for no known speaker, else the display name, "You" or
  // "Speaker " and the ordinal.
  static std::string speakerName(const MeetingLiveModel& model,
                                 const std::optional<std::string>& speakerID);
  // The speaker's colour; nothing for no known speaker (drawn in the faint text colour).
  static std::optional<QColor> speakerColor(const MeetingLiveModel& model,
                                            const std::optional<std::string>& speakerID);
  // The ring of a block's dot shows for the current speaker (two absent IDs count as equal).
  static bool isCurrentSpeakerBlock(const MeetingLiveModel& model,
                                    const std::optional<std::string>& speakerID);
  // The header chip's label, shown only when the current speaker is known.
  static std::optional<std::string> currentSpeakerLabel(const MeetingLiveModel& model);

  bool isAutoFollowing() const { return tracker_.isAutoFollowing(); }
  // The scroll position changed; returns whether following changed.
  bool scrolled(double distanceFromBottom) { return tracker_.update(distanceFromBottom); }
  // "Jump to live": following on again.
  void jumpToLive() { tracker_.setAutoFollowing(true); }
  bool showsJumpToLive(bool hasSegments) const { return hasSegments && !isAutoFollowing(); }

  // Starts the flash of a revealed segment; a later reveal takes over.
  void reveal(const std::string& segmentID);
  const std::optional<std::string>& flashingSegmentID() const { return flashingSegmentID_; }
  // The flash fill's opacity now: 0.18 falling linearly to 0 over 1.2 s.
  double flashOpacity() const;
  bool isFlashing(const std::string& segmentID) const {
    return flashingSegmentID_ && *flashingSegmentID_ == segmentID;
  }
  // Told when a flash ends, so the view can redraw.
  std::function<void()> onFlashCleared;

private:
  Clock& clock_;
  Executor& executor_;
  MeetingTranscriptScrollTracker tracker_;
  std::optional<std::string> flashingSegmentID_;
  TimePoint flashStart_{};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // delayed clears check it
};

} // namespace orv
