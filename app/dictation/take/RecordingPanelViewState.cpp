/*
 * Keeps what the floating panel view remembers between model changes, recorder samples and clock
 * ticks. Model changes restart the progress clock that the ticks read, and hover changes drive the
 * expansion and its delayed collapse.
 */
#include "app/dictation/take/RecordingPanelViewState.h"

#include "app/onboarding/flow/PillProgressBar.h"

namespace orv {

// The last state and drafting flag start from the model, so a view created in mid-processing does
// not take that for a fresh entry.
RecordingPanelViewState::RecordingPanelViewState(FloatingPanelViewModel& model, Clock& clock,
                                                 Executor& main)
    : model_(model), clock_(clock), main_(main), transcribeStartTime_(clock.now()),
      lastState_(model.state), lastDrafting_(model.isDrafting) {
  doneFlash_ = false;
}

void RecordingPanelViewState::cancelCollapse() {
  collapse_.cancel();
}

void RecordingPanelViewState::handleHover(bool inside) {
  if (model_.mode == FloatingPanelMode::quick)
    return;
  // Any hover change drops the pending collapse. Leaving and coming back after 50 ms finds the
  // card still expanded, so nothing is announced and it stays open.
  cancelCollapse();
  if (inside && !model_.isExpanded) {
    // An action that is already expanded is kept; otherwise the focused one is opened before the
    // expansion is announced.
    if (!model_.expandedActionID.get().has_value()) {
      if (auto action = model_.focusedAction(); action && onExpandAction)
        onExpandAction(*action);
    }
    if (onExpansionChanged)
      onExpansionChanged(true);
    model_.isExpanded = true;
    model_.changed.notify();
  } else if (!inside && model_.isExpanded) {
    collapse_ = main_.postAfter(seconds(collapseDelay), [this] {
      collapse_.release();
      // Something else may have collapsed the card meanwhile: never collapse twice.
      if (!model_.isExpanded)
        return;
      model_.expandedActionID = std::nullopt;
      model_.isExpanded = false;
      model_.changed.notify();
      if (onExpansionChanged)
        onExpansionChanged(false);
    });
  }
}

void RecordingPanelViewState::poll(float audioLevel, double recordingTime) {
  if (model_.state != FloatingPanelState::recording)
    return;
  displayedLevel_ = audioLevel;
  displayedTime_ = recordingTime;
}

void RecordingPanelViewState::liveTranscriptChanged(const std::string& text) {
  // The text dropped here is made up for by expansionChanged, which copies the manager's current
  // text when the quick panel opens.
  if (model_.mode == FloatingPanelMode::quick && !model_.isExpanded)
    return;
  liveTranscript_ = text;
}

void RecordingPanelViewState::expansionChanged(const std::string& managerText) {
  if (model_.isExpanded && model_.mode == FloatingPanelMode::quick)
    liveTranscript_ = managerText;
}

void RecordingPanelViewState::modelChanged() {
  // Compares with the state saved at the end of the last call, so repeated calls during processing
  // do not restart the bar.
  const bool enteredProcessing = model_.state == FloatingPanelState::processing &&
                                 lastState_ != FloatingPanelState::processing;
  const bool startedDrafting = model_.isDrafting && !lastDrafting_;
  if (enteredProcessing || startedDrafting) {
    transcribeStartTime_ = clock_.now();
    transcribeProgress_ = 0;
  }
  if (model_.state == FloatingPanelState::done)
    doneFlash_ = true; // once shown it stays popped for the take
  lastState_ = model_.state;
  lastDrafting_ = model_.isDrafting;
}

void RecordingPanelViewState::progressTick() {
  if (model_.state != FloatingPanelState::processing)
    return;
  transcribeProgress_ = PillProgressBar::progress(toSeconds(clock_.now() - transcribeStartTime_));
}

} // namespace orv
