#pragma once

#include "app/dictation/take/FloatingPanelViewModel.h"
#include "base/Executor.h"
#include "base/ScopedCancellable.h"

#include <functional>
#include <string>

namespace orv {

// The floating panel view's own state, kept apart from drawing so it runs on the manual clock:
// the sampled level and time, the live text, the progress clock, the done pop and the hover
// expansion with its 90 ms collapse. Main thread only; the executor is the main queue.
class RecordingPanelViewState {
public:
  static constexpr double collapseDelay = 0.09;

  RecordingPanelViewState(FloatingPanelViewModel& model, Clock& clock, Executor& main);

  std::function<void(const MeetingAction&)> onExpandAction;
  std::function<void(bool)> onExpansionChanged;

  // Pointer entered (true) or left the pill or the follow-up badge.
  void handleHover(bool inside);
  // The 30 Hz sampling of the recorder; only while recording.
  void poll(float audioLevel, double recordingTime);
  // A new live text from the transcription manager (ignored by a collapsed quick panel).
  void liveTranscriptChanged(const std::string& text);
  // isExpanded changed; a quick panel copies the manager's current text on expanding.
  void expansionChanged(const std::string& managerText);
  // The state or isDrafting changed: processing or a drafting start restarts the clock; the
  // first done state pops the check mark.
  void modelChanged();
  // The 60 Hz tick: the bar's fraction while processing.
  void progressTick();

  float displayedLevel() const { return displayedLevel_; }
  double displayedTime() const { return displayedTime_; }
  const std::string& liveTranscript() const { return liveTranscript_; }
  double transcribeProgress() const { return transcribeProgress_; }
  bool doneFlash() const { return doneFlash_; }
  bool collapsePending() const { return static_cast<bool>(collapse_); }

private:
  void cancelCollapse();

  FloatingPanelViewModel& model_;
  Clock& clock_;
  Executor& main_;
  float displayedLevel_ = 0;
  double displayedTime_ = 0;
  std::string liveTranscript_;
  double transcribeProgress_ = 0;
  TimePoint transcribeStartTime_;
  bool doneFlash_ = false;
  FloatingPanelState lastState_;
  bool lastDrafting_;
  ScopedCancellable collapse_;
};

} // namespace orv
