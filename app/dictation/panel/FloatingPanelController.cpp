#include "app/dictation/panel/FloatingPanelController.h"

#include "app/dictation/capture/TakeSettings.h"
#include "base/Log.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace orv {
namespace {

constexpr double kCancelWindowSeconds = 2.0;
constexpr double kSilentDismissSeconds = 1.1;
constexpr float kSpeechPeakFloor = -45.0f;

std::string formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The peak in its shortest decimal form, as a log line shows a number.
std::string plainNumber(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

bool isBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

} // namespace

FloatingPanelController::FloatingPanelController(Environment environment)
    : env_(std::move(environment)) {}

FloatingPanelController::~FloatingPanelController() {
  cancelUndoTask_.cancel();
  dropWatches();
}

template <class F> std::function<void()> FloatingPanelController::weakly(F f) {
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  return [weak, f] {
    if (auto self = weak.lock())
      f(*self);
  };
}

void FloatingPanelController::showPanel(FloatingPanelMode mode, bool matchApp) {
  if (panelShown_ && env_.panel.isVisible())
    dismissPanel();
  viewModel.pastedLabel = std::nullopt;
  ++presentation_;
  fading_ = false;
  isDismissed_ = false;
  pendingTranscript_.reset();
  matchApp_ = matchApp;
  viewModel.state = FloatingPanelState::recording;
  viewModel.finalTranscript = "";
  viewModel.isExpanded = false;
  viewModel.mode = mode;
  recordingSource_ = env_.frontmostApplication ? env_.frontmostApplication() : std::nullopt;
  viewModel.target = recordingSource_;
  // The style label of a matched take comes with the destination styling.
  viewModel.matchAppLabel = std::nullopt;
  viewModel.draft = std::nullopt;
  viewModel.draftCountdownStartedAt = std::nullopt;
  viewModel.styleQuestion = std::nullopt;
  viewModel.styleQuestionSource = std::nullopt;
  viewModel.suggestedPocket = std::nullopt;
  viewModel.styleChoices = {};
  viewModel.isDrafting = false;
  viewModel.highlightedIndex = 0;
  viewModel.isFindingActions = false;
  viewModel.clearActions();
  viewModel.actionOutcome = std::nullopt;
  viewModel.actionSucceeded = true;
  env_.panel.releaseKeyboard();
  env_.panel.show(viewModel);
  panelShown_ = true;
  startRecording();
}

void FloatingPanelController::showMatchedPanel() {
  showPanel(FloatingPanelMode::standard, true);
}

void FloatingPanelController::startRecording() {
  timeline_ = env_.makeTimeline ? env_.makeTimeline() : nullptr;
  if (timeline_) {
    DictationTimeline::setCurrent(timeline_);
    timeline_->mark(DictationTimeline::Stamp::keydown);
  }
  env_.transcriber.resetLiveFallback();
  cancelRecordingStart();
  Attempt attempt = std::make_shared<int>(0);
  recordingStartID_ = attempt;
  recordingStarting_ = true;
  if (!recordingSource_ && env_.frontmostApplication)
    recordingSource_ = env_.frontmostApplication();
  recordingUserId_ = env_.settings.integer("currentUserId");

  auto self = shared_from_this(); // the start holds the controller with its identity
  env_.main.post([self, attempt] {
    auto current = [&] {
      return self->recordingStartID_ == attempt && !self->isDismissed_ &&
             self->viewModel.state.get() == FloatingPanelState::recording;
    };
    self->env_.sounds.playStartCue();
    auto finishAttempt = [self, attempt] {
      if (self->recordingStartID_ == attempt) {
        self->recordingStartID_.reset();
        self->recordingStarting_ = false;
      }
    };
    if (!current())
      return finishAttempt();
    self->env_.transcriber.prepareLiveTranscription();
    self->env_.recorder.startRecording([self, attempt, finishAttempt](StartOutcome outcome) {
      const bool stillCurrent = self->recordingStartID_ == attempt && !self->isDismissed_;
      if (outcome.cancelled) {
        finishAttempt();
        return;
      }
      if (outcome.error) {
        if (stillCurrent) {
          Log::line("FloatingPanel", "Failed to start recording: " + description(*outcome.error));
          finishAttempt();
          self->dismissPanel();
        }
        return finishAttempt();
      }
      if (!stillCurrent || self->viewModel.state.get() != FloatingPanelState::recording) {
        self->env_.recorder.cancelRecording(); // the take ended while capture was starting
        return finishAttempt();
      }
      finishAttempt();
      self->captureBegan(attempt);
    });
  });
}

void FloatingPanelController::captureBegan(const Attempt& attempt) {
  isRecordingActive_ = true;
  if (onRecordingStarted)
    onRecordingStarted();
  startWatches();
  env_.transcriber.startLiveTranscription();
  if (!isRecordingActive_) // stopped while the live preview started
    env_.transcriber.stopLiveTranscription();
}

void FloatingPanelController::cancelRecordingStart() {
  recordingStartID_.reset();
  recordingStarting_ = false;
}

void FloatingPanelController::startWatches() {
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  maxDurationToken_ = env_.recorder.subscribeMaxDuration([weak] {
    auto self = weak.lock();
    if (!self || !self->isRecordingActive_)
      return;
    Log::line("FloatingPanel", "Max recording duration reached \u2014 stopping and transcribing");
    if (!self->closeFirstUseAsk())
      self->stopRecording(true);
  });
  firedMilestones_.clear();
  deferredMilestone_.reset();
  milestoneToken_ = env_.recorder.subscribeRecordingTime([weak](double seconds) {
    if (auto self = weak.lock())
      self->noteRecordingTime(seconds);
  });
}

void FloatingPanelController::noteRecordingTime(double seconds) {
  if (!isRecordingActive_ || isDismissed_)
    return;
  std::optional<RecordingMilestone> reached;
  for (auto m : {RecordingMilestone::ten, RecordingMilestone::five, RecordingMilestone::three,
                 RecordingMilestone::one})
    if (seconds >= double(m)) {
      reached = m;
      break;
    }
  if (!reached || firedMilestones_.count(*reached) || !env_.panel.hasAnchor())
    return;
  firedMilestones_.insert(*reached);
  if (!deferredMilestone_ || int(*deferredMilestone_) < int(*reached))
    deferredMilestone_ = reached;
}

void FloatingPanelController::dropWatches() {
  if (maxDurationToken_)
    env_.recorder.unsubscribe(*maxDurationToken_);
  if (milestoneToken_)
    env_.recorder.unsubscribe(*milestoneToken_);
  maxDurationToken_.reset();
  milestoneToken_.reset();
}

void FloatingPanelController::endCapture() {
  isRecordingActive_ = false;
  if (onRecordingStopped)
    onRecordingStopped();
  dropWatches();
  env_.transcriber.stopLiveTranscription();
}

void FloatingPanelController::stopRecording(bool paste) {
  if (!isRecordingActive_) {
    if (recordingStarting_)
      dismissPanel();
    return;
  }
  if (finishing_)
    return;
  if (timeline_)
    timeline_->markKeyUp();
  endCapture();
  viewModel.state = FloatingPanelState::processing;
  finishing_ = true;
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  env_.recorder.stopRecording([weak, paste](std::optional<RecordingResult> result) {
    if (auto self = weak.lock())
      self->stopped(std::move(result), paste);
  });
}

void FloatingPanelController::stopped(std::optional<RecordingResult> result, bool paste) {
  finishing_ = false;
  if (!result) {
    Log::line("FloatingPanel", "stopRecording returned nil");
    return dismissPanel();
  }
  env_.sounds.play(env_.sounds.stopBuffer);
  Log::line("FloatingPanel", "Audio captured: " + std::to_string(result->data.size()) + " bytes, " +
                                 formatted("peak %.1f dBFS", result->peakPower));
  if (result->peakPower > kSpeechPeakFloor) // a peak that is not a number fails this too
    return finishTake(*result, paste);
  Log::line("FloatingPanel",
            "No speech in take (peak " + plainNumber(result->peakPower) + " dBFS) \u2014 dropping");
  dropSilentTake();
}

void FloatingPanelController::finishTake(const RecordingResult& result, bool paste) {
  if (finishing_)
    return;
  finishing_ = true;
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  env_.transcriber.transcribe(result, recordingSource_,
                              [weak, result, paste](Transcriber::Outcome outcome) {
                                if (auto self = weak.lock())
                                  self->finished(result, paste, std::move(outcome));
                              });
}

void FloatingPanelController::finished(const RecordingResult& result, bool paste,
                                       Transcriber::Outcome outcome) {
  finishing_ = false;
  if (!outcome.text) {
    if (outcome.failure == Transcriber::Failure::emptyAudio) {
      Log::line("FloatingPanel", "On-device transcription found no speech \u2014 dropping");
      env_.recorder.deleteRecordingFile();
      return dropSilentTake();
    }
    Log::line("FloatingPanel", "Transcription failed: " + outcome.error);
    env_.sounds.play(env_.sounds.errorBuffer);
    failedResult_ = result;
    failedShouldPaste_ = paste;
    viewModel.state = FloatingPanelState::error;
    viewModel.isExpanded = true;
    return;
  }
  const std::string text = *outcome.text;
  if (isBlank(text)) {
    Log::line("FloatingPanel", "Transcript came back empty \u2014 dropping");
    env_.recorder.deleteRecordingFile();
    return dropSilentTake();
  }
  const bool cancelled = viewModel.state.get() == FloatingPanelState::cancelled;
  if (isDismissed_ || cancelled) {
    if (cancelled)
      cancelledTranscript_ = text;
    copyIfAutoCopy(text);
  } else if (paste) {
    if (timeline_) { // a plain take runs no formatting pass
      timeline_->markFormatPending();
      timeline_->setFormat("disabled");
    }
    env_.delivery.deliver(text);
    viewModel.finalTranscript = text;
    viewModel.state = FloatingPanelState::done;
    deferredMilestone_.reset(); // celebrated by the notices once they exist
  } else {
    copyIfAutoCopy(text);
    pendingTranscript_ = text;
    viewModel.finalTranscript = text;
    viewModel.state = FloatingPanelState::reviewing;
    deferredMilestone_.reset();
  }
  env_.recorder.deleteRecordingFile();
}

void FloatingPanelController::dropSilentTake() {
  failedResult_.reset();
  pendingTranscript_.reset();
  viewModel.finalTranscript = "";
  viewModel.state = FloatingPanelState::noSpeech;
  env_.recorder.deleteRecordingFile();
  env_.main.postAfter(seconds(kSilentDismissSeconds), weakly([](FloatingPanelController& c) {
                        if (c.viewModel.state.get() == FloatingPanelState::noSpeech)
                          c.dismissPanel();
                      }));
}

void FloatingPanelController::confirm() {
  if (isRecordingActive_ || recordingStarting_)
    return stopRecording(true);
  if (viewModel.state.get() == FloatingPanelState::reviewing && pendingTranscript_) {
    std::string text = *pendingTranscript_;
    pendingTranscript_.reset();
    env_.delivery.deliver(text);
    viewModel.finalTranscript = text;
    viewModel.state = FloatingPanelState::done;
  }
}

void FloatingPanelController::cancelTake() {
  if (closeFirstUseAsk())
    return;
  if (viewModel.state.get() == FloatingPanelState::cancelled)
    return;
  viewModel.draft = std::nullopt;
  viewModel.draftCountdownStartedAt = std::nullopt;
  if (recordingStarting_ && !isRecordingActive_)
    return dismissPanel();
  cancelUndoTask_.cancel();
  if (isRecordingActive_) {
    endCapture();
    viewModel.state = FloatingPanelState::cancelled;
    cancelCaptureRunning_ = true;
    std::weak_ptr<FloatingPanelController> weak = weak_from_this();
    env_.recorder.stopRecording([weak](std::optional<RecordingResult> result) {
      auto self = weak.lock();
      if (!self)
        return;
      self->cancelledAudio_ = std::move(result);
      self->env_.sounds.play(self->env_.sounds.cancelBuffer);
      self->env_.recorder.deleteRecordingFile();
      self->cancelCaptureRunning_ = false;
      if (self->isDismissed_)
        return;
      self->openCancelWindow();
      if (auto waiting = std::exchange(self->afterCancelCapture_, nullptr))
        waiting();
    });
    return;
  }
  env_.sounds.play(env_.sounds.cancelBuffer);
  if (pendingTranscript_) {
    cancelledTranscript_ = std::exchange(pendingTranscript_, std::nullopt);
    copyIfAutoCopy(*cancelledTranscript_);
  }
  viewModel.state = FloatingPanelState::cancelled;
  openCancelWindow();
}

void FloatingPanelController::openCancelWindow() {
  cancelUndoTask_.cancel();
  cancelUndoTask_ =
      env_.main.postAfter(seconds(kCancelWindowSeconds), weakly([](FloatingPanelController& c) {
                            if (c.viewModel.state.get() != FloatingPanelState::cancelled)
                              return;
                            c.cancelledAudio_.reset();
                            c.cancelledTranscript_.reset();
                            c.dismissPanel();
                          }));
}

void FloatingPanelController::undoCancel() {
  if (viewModel.state.get() != FloatingPanelState::cancelled || isDismissed_)
    return;
  cancelUndoTask_.cancel();
  viewModel.state = FloatingPanelState::processing;
  if (cancelCaptureRunning_) {
    afterCancelCapture_ = weakly([](FloatingPanelController& c) { c.restoreCancelled(); });
    return;
  }
  env_.main.post(weakly([](FloatingPanelController& c) { c.restoreCancelled(); }));
}

void FloatingPanelController::restoreCancelled() {
  if (isDismissed_)
    return;
  cancelUndoTask_.cancel(); // the capture's window opened after the undo
  if (cancelledTranscript_) {
    pendingTranscript_ = std::exchange(cancelledTranscript_, std::nullopt);
    viewModel.finalTranscript = *pendingTranscript_;
    viewModel.state = FloatingPanelState::reviewing;
    copyIfAutoCopy(*pendingTranscript_);
  } else if (cancelledAudio_) {
    RecordingResult audio = std::move(*cancelledAudio_);
    cancelledAudio_.reset();
    finishTake(audio, false); // back for review: an undone cancel never pastes
  } else {
    dismissPanel();
  }
}

void FloatingPanelController::latchHandsFree() {
  if (viewModel.mode.get() != FloatingPanelMode::quick ||
      viewModel.state.get() != FloatingPanelState::recording || !panelShown_ ||
      !env_.panel.hasAnchor())
    return;
  viewModel.mode = FloatingPanelMode::standard;
  env_.panel.reframeStandard();
}

void FloatingPanelController::retryFailed() {
  if (!failedResult_)
    return;
  RecordingResult result = std::move(*failedResult_);
  failedResult_.reset();
  viewModel.state = FloatingPanelState::processing;
  finishTake(result, failedShouldPaste_);
}

void FloatingPanelController::discardFailed() {
  failedResult_.reset();
  env_.recorder.deleteRecordingFile();
  dismissPanel();
}

void FloatingPanelController::copyIfAutoCopy(const std::string& text) {
  if (isAutoCopyEnabled(env_.settings))
    env_.delivery.copyToPasteboard(text);
}

void FloatingPanelController::dismissPanel() {
  if (closeFirstUseAsk())
    return;
  env_.panel.releaseKeyboard();
  cancelRecordingStart();
  viewModel.draftCountdownStartedAt = std::nullopt;
  if (pendingTranscript_)
    copyIfAutoCopy(*pendingTranscript_);
  isDismissed_ = true;
  deferredMilestone_.reset();
  if (!panelShown_ || fading_)
    return;
  dropWatches();
  cancelUndoTask_.cancel();
  afterCancelCapture_ = nullptr;
  cancelledAudio_.reset();
  cancelledTranscript_.reset();
  if (failedResult_) {
    failedResult_.reset();
    env_.recorder.deleteRecordingFile();
  }
  env_.transcriber.stopLiveTranscription();
  if (env_.recorder.isRecording()) {
    env_.recorder.cancelRecording();
    env_.sounds.play(env_.sounds.cancelBuffer);
  }
  if (isRecordingActive_) {
    isRecordingActive_ = false;
    if (onRecordingStopped)
      onRecordingStopped();
  }
  fading_ = true;
  auto dismissed = onDismiss;
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  Executor& main = env_.main;
  env_.panel.fadeOut([&main, weak, dismissed, presentation = presentation_] {
    main.post([weak, dismissed, presentation] {
      auto self = weak.lock();
      if (self && self->presentation_ == presentation) { // not shown again meanwhile
        self->panelShown_ = false;
        self->fading_ = false;
        if (self->isDismissed_)
          self->viewModel.destination = std::nullopt;
      }
      if (dismissed)
        dismissed();
    });
  });
}

} // namespace orv
