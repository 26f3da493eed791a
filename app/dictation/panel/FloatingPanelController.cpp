/*
 * Carries one dictation take from the key press until its text is out: showPanel clears the last
 * showing, beginCapture opens the microphone, stopRecording passes the audio through finishTake to
 * the transcriber, and finished picks delivery, review or a hold for styling. Late callbacks
 * compare an identity (recordingStartID_ or presentation_) or the panel's state before they act,
 * because the take may have been dismissed or shown again meanwhile. The turn taken in showPanel
 * keeps the texts of overlapping takes in order, so a path that delivers nothing has to pass it
 * on. A take can outlive its pill, behind a newer take or during a quit.
 */
#include "app/dictation/panel/FloatingPanelController.h"

#include "app/dictation/capture/TakeSettings.h"
#include "app/dictation/coding/CodingPrompt.h"
#include "app/dictation/coding/CodingWindowWords.h"
#include "app/dictation/destination/DestinationKey.h"
#include "app/dictation/destination/SourceContextStyle.h"
#include "app/dictation/destination/WebHosts.h"
#include "app/dictation/panel/FocusedField.h"
#include "app/dictation/take/PanelTexts.h"
#include "app/dictation/transcription/TraceLog.h"
#include "app/styles/PersonalStyleStore.h"
#include "base/Log.h"
#include "platform/hotkeys/HotkeyNames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace orv {
namespace {

// Serves twice: as the time in which a cancel can be undone, and as the time a cancelled
// recording's file stays on disk. The log line in cancelTake spells out the 2 s as text.
constexpr double kCancelWindowSeconds = 2.0;
constexpr double kSilentDismissSeconds = 1.1;
// In dBFS and compared with a strict greater-than: a peak of exactly -45.0 counts as silence,
// -44.9 as sound.
constexpr float kSpeechPeakFloor = -45.0f;
constexpr double kUndoWindowSeconds = 10;
constexpr double kDismissAfterUndoSeconds = 1.2;
// A take that was not pasted stays long enough to say where its text is.
constexpr double kNotPastedSeconds = 2.0;
// How long a matched take's text waits for its rewrite before it goes out raw; holdForStyling
// picks among the three.
constexpr double kHoldSeconds = 2, kPersonStyleHoldSeconds = 26, kCodingHoldSeconds = 4;

// `format` must take exactly one double; a result longer than 63 characters is cut.
std::string formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The peak in its shortest decimal form, as a log line shows a number.
std::string plainNumber(float value) {
  // The stream's default of six significant digits gives -60 for -60.0f and -52.25 for -52.25f.
  std::ostringstream out;
  out << value;
  return out.str();
}

// True for an empty string too. Only ASCII white space counts, so a lone non-breaking space is
// text.
bool isBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

} // namespace

FloatingPanelController::FloatingPanelController(Environment environment)
    : env_(std::move(environment)) {
  focusTracker_ = std::make_unique<DictationFocusTracker>(DictationFocusTracker::Environment{
      env_.workspace ? *env_.workspace : Workspace::shared(), env_.main, env_.browserHost,
      [](const NoteSourceContext& source) {
        // The answer has two levels: no kind at all leaves the destination out, and a kind that
        // tests false is a coding tool, as codingRewrite reads it too. Only the coding tool passes
        // here.
        const auto kind =
            CodingPrompt::classifyDestination(destinationKey(source.bundleIdentifier, source.host));
        return kind && !*kind;
      }});
  if (!env_.actionRunner)
    ownActionRunner_ = std::make_unique<MeetingActionRunner>(env_.actionEnvironment);
  // A plain pointer to either the runner passed in, which must outlive this controller, or the one
  // owned here.
  actionRunner_ = env_.actionRunner ? env_.actionRunner : ownActionRunner_.get();
}

// Takes back the timers, key monitors and recorder subscriptions. retireUndo is not used for the
// monitors: it can schedule a dismissal through a weak pointer, and by now that pointer no longer
// leads to the object.
FloatingPanelController::~FloatingPanelController() {
  draftWaitTask_.cancel();
  draftPreviewTask_.cancel();
  pastedHoldTask_.cancel();
  keyboardTask_.cancel();
  cancelUndoTask_.cancel();
  holdTimeoutTask_.cancel();
  undoExpiryTask_.cancel();
  followUpTask_.cancel();
  liveDebounceTask_.cancel();
  actionOutcomeTask_.cancel();
  removeUndoMonitors();
  dropWatches();
}

// The same controller can be shown again, so each field a take writes is put back here before
// recording starts. A new per-take field needs its reset here or in resetStyling.
void FloatingPanelController::showPanel(FloatingPanelMode mode, bool matchApp) {
  retireUndo(false);
  // Comes before the resets below: dismissing sends out a held or previewed text of the last
  // showing, which the resets would otherwise wipe.
  if (panelShown_ && env_.panel.isVisible())
    dismissPanel();
  viewModel.pastedLabel = std::nullopt;
  viewModel.errorText = std::nullopt;
  viewModel.delivery = DeliveryOutcome::pasted;
  dismissWhenDelivered_.reset();
  // Timers and delivery answers that captured the old number now find it changed and leave this
  // showing alone, including a dismissal that retireUndo above may just have scheduled.
  ++presentation_;
  fading_ = false;
  isDismissed_ = false;
  behind_ = false;
  takeFile_.reset();
  // While an earlier text of this controller is still on its way, its turn is kept. Assigning a
  // new one would let go of the old, and a later take's text could overtake it.
  if (env_.order && !deliveryPending())
    turn_ = env_.order->enter();
  pendingTranscript_.reset();
  matchApp_ = matchApp;
  viewModel.state = FloatingPanelState::recording;
  viewModel.finalTranscript = "";
  viewModel.isExpanded = false;
  viewModel.mode = mode;
  recordingSource_ = env_.frontmostApplication ? env_.frontmostApplication() : std::nullopt;
  viewModel.target = recordingSource_;
  if (env_.prepareVocabulary)
    env_.prepareVocabulary(recordingSource_);
  // A matched take shows the style it is written in from the start.
  viewModel.matchAppLabel =
      matchApp_ ? std::optional(styleLabel(recordingSource_, env_.settings)) : std::nullopt;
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
  deliveredText_.reset();
  deliveredElement_.reset();
  heldTranscript_.reset();
  holdTimeoutTask_.cancel();
  holdTimedOut_ = false;
  closeWhenUndoEnds_ = false;
  resetStyling();
  stopFollowUps();
  actionRunTask_.reset();
  actionOutcomeTask_.cancel();
  liveScanCount_ = 0;
  lastLiveScanText_.clear();
  env_.panel.releaseKeyboard();
  env_.panel.show(viewModel);
  if (env_.nudges)
    env_.nudges->takeStarted();
  if (matchApp_) {
    startLiveScan();
    updateDestination(recordingSource_);
    if (recordingSource_)
      prepareTakeStyle(*recordingSource_);
  }
  if (matchApp_)
    captureStyleContext();
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  // The tracker belongs to the controller, so a strong pointer in its callback would keep both
  // alive for good.
  focusTracker_->start([weak](const std::optional<NoteSourceContext>& source) {
    if (auto self = weak.lock(); self && source)
      self->focusChanged(*source);
  });
  panelShown_ = true;
  startRecording();
}

// Timers are cancelled along with the fields they act on; one left running would reach into the
// take that starts next.
void FloatingPanelController::resetStyling() {
  draftTask_.reset();
  draftWaitTask_.cancel();
  draftPreviewTask_.cancel();
  pastedHoldTask_.cancel();
  keyboardTask_.cancel();
  heldPreview_.reset();
  pendingDraftSource_.reset();
  draftInFlight_.reset();
  pillFinished_ = false;
  notchPastedAt_.reset();
  notchPastedFoldDelay_ = 0;
  takeExamples_.clear();
}

void FloatingPanelController::startRecording() {
  timeline_ = env_.makeTimeline ? env_.makeTimeline() : nullptr;
  if (timeline_) {
    DictationTimeline::setCurrent(timeline_);
    timeline_->mark(DictationTimeline::Stamp::keydown);
  }
  env_.transcriber.resetLiveFallback();
  cancelRecordingStart();
  // Only the pointer's identity matters, not the 0 it points to. Callbacks of this start hold the
  // pointer, so its address cannot be reused while they can still compare it, and a later start
  // gets a different one.
  Attempt attempt = std::make_shared<int>(0);
  recordingStartID_ = attempt;
  recordingStarting_ = true;
  // A second try, for when no front application was known as the panel was shown.
  if (!recordingSource_ && env_.frontmostApplication)
    recordingSource_ = env_.frontmostApplication();
  // The user at the start of the take. saveTake compares it with the user signed in when the text
  // is ready.
  recordingUserId_ = env_.settings.integer("currentUserId");

  auto self = shared_from_this(); // the start holds the controller with its identity
  env_.main.post([self, attempt] {
    // A take pressed for while the last one stops starts once that one has its audio.
    self->env_.recorder.whenStopped([self, attempt] { self->beginCapture(attempt); });
  });
}

void FloatingPanelController::beginCapture(const Attempt& attempt) {
  auto self = shared_from_this();
  auto current = [&] {
    // Three things can end a start before capture opens: a newer attempt, a dismissal, or a state
    // that has moved on, such as cancelled.
    return self->recordingStartID_ == attempt && !self->isDismissed_ &&
           self->viewModel.state.get() == FloatingPanelState::recording;
  };
  self->env_.sounds.playStartCue();
  auto finishAttempt = [self, attempt] {
    // A late callback of an older attempt must not clear the flags of the one that replaced it.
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
      // An error that belongs to an ended attempt closes nothing. For the current one the flags
      // are cleared before the dismissal, and the second finishAttempt below then finds nothing to
      // do.
      if (stillCurrent) {
        Log::line("FloatingPanel", "Failed to start recording: " + description(*outcome.error));
        finishAttempt();
        self->dismissPanel();
      }
      return finishAttempt();
    }
    // The recorder did start, so it has to be stopped here or it would run on without a take.
    // Example: the key is released before capture opens, stopRecording sees only
    // recordingStarting_ and dismisses, and isDismissed_ then leads here.
    if (!stillCurrent || self->viewModel.state.get() != FloatingPanelState::recording) {
      self->env_.recorder.cancelRecording(); // the take ended while capture was starting
      return finishAttempt();
    }
    finishAttempt();
    self->captureBegan(attempt);
  });
}

void FloatingPanelController::captureBegan(const Attempt& attempt) {
  // Set before the listener and the watches run, since both stopRecording and the watch callbacks
  // ignore a take that is not recording.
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

// Runs on each time report of the recorder and only remembers a milestone; the celebration waits
// until the text is delivered or up for review, so that it does not play over the recording.
void FloatingPanelController::noteRecordingTime(double seconds) {
  if (!isRecordingActive_ || isDismissed_)
    return;
  std::optional<RecordingMilestone> reached;
  // From the largest down, and the enumerator's own number is the threshold. A time past both
  // three and five therefore yields five.
  for (auto m : {RecordingMilestone::ten, RecordingMilestone::five, RecordingMilestone::three,
                 RecordingMilestone::one})
    if (seconds >= double(m)) {
      reached = m;
      break;
    }
  // Without an anchor the milestone is not marked as fired, so the next time report tries it
  // again.
  if (!reached || firedMilestones_.count(*reached) || !env_.panel.hasAnchor())
    return;
  firedMilestones_.insert(*reached);
  // Only a higher milestone replaces the remembered one, together with the place the panel has at
  // that moment.
  if (!deferredMilestone_ || int(*deferredMilestone_) < int(*reached)) {
    deferredMilestone_ = reached;
    deferredAnchor_ = env_.panel.anchor();
  }
}

void FloatingPanelController::celebrateDeferredMilestone() {
  if (deferredMilestone_ && deferredAnchor_ && env_.celebrateMilestone)
    env_.celebrateMilestone(int(*deferredMilestone_), *deferredAnchor_);
  // Cleared even when nothing was shown. A reviewed take comes here twice, at the review and at
  // its delivery, and the second call finds nothing left.
  deferredMilestone_.reset();
  deferredAnchor_.reset();
}

// Can be run repeatedly, because the tokens are emptied: the end of capture, the dismissal and the
// destructor all call it.
void FloatingPanelController::dropWatches() {
  if (maxDurationToken_)
    env_.recorder.unsubscribe(*maxDurationToken_);
  if (milestoneToken_)
    env_.recorder.unsubscribe(*milestoneToken_);
  maxDurationToken_.reset();
  milestoneToken_.reset();
}

// Ends the take's side of recording only. The caller still has to stop the recorder, as
// stopRecording and cancelTake do right after. The flag drops first, so a listener that calls back
// in finds the take no longer recording.
void FloatingPanelController::endCapture() {
  isRecordingActive_ = false;
  if (onRecordingStopped)
    onRecordingStopped();
  dropWatches();
  env_.transcriber.stopLiveTranscription();
}

void FloatingPanelController::stopRecording(bool paste) {
  if (!isRecordingActive_) {
    // Released before capture opened: there is no audio to transcribe, so the take just closes.
    if (recordingStarting_)
      dismissPanel();
    return;
  }
  if (finishing_)
    return;
  if (timeline_)
    timeline_->markKeyUp();
  // The start of the time offerUndo reports between the key's release and the rewritten text.
  if (env_.clock)
    takeKeyUpAt_ = env_.clock->now();
  endCapture();
  viewModel.state = FloatingPanelState::processing;
  // Covers two waits in a row, for the recorder's audio and then for the transcriber.
  // finishingAudio_ is set only in the second, which is how awaitsAudio tells them apart.
  finishing_ = true;
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  env_.recorder.stopRecording([weak, paste](std::optional<RecordingResult> result) {
    if (auto self = weak.lock())
      self->stopped(std::move(result), paste);
  });
}

void FloatingPanelController::stopped(std::optional<RecordingResult> result, bool paste) {
  // The wait for the recorder is over. finishTake refuses to run while this is set and raises it
  // again for the transcription.
  finishing_ = false;
  if (!result) {
    Log::line("FloatingPanel", "stopRecording returned nil");
    return dismissPanel();
  }
  // From here on the take names its own file and length. The recorder's current ones may soon be
  // those of a newer take.
  takeFile_ = result->fileURL;
  recordedSeconds_ = env_.recorder.recordingTime();
  env_.sounds.play(env_.sounds.stopBuffer);
  Log::line("FloatingPanel", "Audio captured: " + std::to_string(result->data.size()) + " bytes, " +
                                 formatted("peak %.1f dBFS", result->peakPower));
  if (result->peakPower > kSpeechPeakFloor) // a peak that is not a number fails this too
    return finishTake(*result, paste);
  Log::line("FloatingPanel",
            "No speech in take (peak " + plainNumber(result->peakPower) + " dBFS) \u2014 dropping");
  dropSilentTake();
}

// The common way into transcription for a stopped take, a retried one and an undone cancel. The
// last two skip the loudness test made in stopped.
void FloatingPanelController::finishTake(const RecordingResult& result, bool paste) {
  if (finishing_)
    return;
  finishing_ = true;
  // A copy, so that a quit arriving during transcription can still store the audio.
  finishingAudio_ = result;
  if (quitting_)
    keepForQuit(result);
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  // The callback carries its own copy of the recording, because a failure has to hand the audio
  // back for Retry.
  env_.transcriber.transcribe(result, recordingSource_,
                              [weak, result, paste](Transcriber::Outcome outcome) {
                                if (auto self = weak.lock())
                                  self->finished(result, paste, std::move(outcome));
                              });
}

// Chooses where the transcript goes. The order of the checks matters: a quit overrides every
// route, failures and blank texts leave early, and a cancelled or dismissed take only keeps or
// copies its text.
void FloatingPanelController::finished(const RecordingResult& recording, bool paste,
                                       Transcriber::Outcome outcome) {
  finishing_ = false;
  finishingAudio_.reset();
  viewModel.pressNotice = std::nullopt;
  if (quitting_)
    return finishedForQuit(recording, outcome);
  if (!outcome.text) {
    if (outcome.failure == Transcriber::Failure::emptyAudio)
      return heardNothing(recording, paste, "On-device transcription found no speech");
    Log::line("FloatingPanel", "Transcription failed: " + outcome.error);
    env_.sounds.play(env_.sounds.errorBuffer);
    if (behind_) // no card is left to retry it from
      return keepBehind(recording, "could not be transcribed");
    // This return skips deleteOwnFile below, so the recording stays on disk until a retry succeeds
    // or the card is discarded or dismissed.
    failedResult_ = recording;
    failedShouldPaste_ = paste;
    emptyResult_ = false;
    viewModel.errorText = std::nullopt;
    viewModel.state = FloatingPanelState::error;
    viewModel.isExpanded = true;
    return;
  }
  // The transcriber may give a text without a full result; a minimal one is built so that styling
  // and saving have something to read.
  const TranscriptionResult result =
      outcome.result.value_or(TranscriptionResult{*outcome.text, std::nullopt});
  // Only the text to deliver is rewritten. `result` keeps the recogniser's words, which go to the
  // style decision and into the note.
  const std::string text = matchApp_ ? codingRewrite(*outcome.text) : *outcome.text;
  if (isBlank(text))
    return heardNothing(recording, paste, "Transcript came back empty");
  // Cancelled while it was being transcribed: the text is set aside for undoCancel. Once the
  // cancel window has closed the take counts as dismissed instead, and its text is at most copied.
  const bool cancelled = viewModel.state.get() == FloatingPanelState::cancelled;
  bool delivered = true;
  if (isDismissed_ || cancelled) {
    if (cancelled)
      cancelledTranscript_ = text;
    copyIfAutoCopy(text);
    delivered = false;
  } else if (behind_ || (paste && !matchApp_)) {
    // Behind a newer take there is no card to review it or ask its style in: a new take
    // confirms a text held for review, and so it is delivered as said.
    env_.main.post(weakly([text](FloatingPanelController& c) { c.routePlain(text); }));
  } else if (paste) {
    copyIfAutoCopy(text);
    holdForStyling(text);
  } else {
    copyIfAutoCopy(text);
    pendingTranscript_ = text;
    showForReview();
    if (env_.moments)
      env_.moments->checkStreak();
    celebrateDeferredMilestone();
  }
  // Nothing will be sent, so later takes must not go on waiting for this one.
  if (!delivered)
    passTurn();
  // No style is decided for a take behind a newer one: its pill is gone and routePlain sends the
  // text as it is.
  if (matchApp_ && delivered && behind_) {
    deliveredText_ = text;
  } else if (matchApp_ && delivered && env_.styleDraft) {
    decideStyle(result.transcript, text);
  } else if (matchApp_ && delivered) { // no rewrite: the held text goes raw when the hold ends
    deliveredText_ = text;
    scanForFollowUps(result.transcript);
  }
  // Saved on each route that has a text, with `delivered` false for a cancelled or dismissed take.
  // The note takes its audio from memory, so the file can go afterwards.
  saveTake(recording, result, delivered);
  deleteOwnFile();
}

void FloatingPanelController::heardNothing(const RecordingResult& recording, bool paste,
                                           const std::string& why) {
  // Only a take the recorder found silent, or one the user let go of, is surely empty: a
  // recogniser that hears nothing in a take with sound may still be wrong about it.
  const bool letGo = isDismissed_ || viewModel.state.get() == FloatingPanelState::cancelled;
  // The negated comparison also counts a peak that is not a number as silent. A quiet take can get
  // this far because an undone cancel does not pass the loudness test in stopped.
  if (letGo || !(recording.peakPower > kSpeechPeakFloor)) {
    Log::line("FloatingPanel", why + " \u2014 dropping");
    deleteOwnFile();
    return dropSilentTake();
  }
  if (behind_)
    return keepBehind(recording, "came back empty (" + why + ")");
  Log::line("FloatingPanel", why + ", though the take had sound: its card offers Retry");
  failedResult_ = recording;
  failedShouldPaste_ = paste;
  // Sets this card apart from a failed transcription: one that came back empty may give way to a
  // new take, the other holds it up.
  emptyResult_ = true;
  viewModel.errorText = std::string(cameBackEmptyText);
  viewModel.state = FloatingPanelState::error;
  viewModel.isExpanded = true;
}

bool FloatingPanelController::keepForLater(const RecordingResult& recording) {
  // Only success is reported. The handle that releases the copy is let go, unlike in keepForQuit,
  // so this copy stays for the next start.
  return env_.keepForNextStart && env_.keepForNextStart(recording, recordingUserId_);
}

// For a take whose pill is already gone. When the audio cannot be kept its file is left on disk,
// and the dismissal does not delete it either, since failedResult_ is not set on this path.
void FloatingPanelController::keepBehind(const RecordingResult& recording, const std::string& why) {
  const bool kept = keepForLater(recording);
  Log::line("FloatingPanel", "The take behind the new one " + why +
                                 (kept ? ": its audio is kept and offered at the next start"
                                       : ": its audio could not be kept"));
  if (kept) // the kept copy is the next start's; the take's own file goes as always
    deleteOwnFile();
  passTurn();
  dismissPanel();
}

void FloatingPanelController::finishForQuit() {
  if (quitting_)
    return;
  if (recordingStarting_ && !isRecordingActive_)
    return isDismissed_ ? void() : dismissPanel(); // nothing was recorded yet
  // A take dismissed while it is transcribed is finished into its note too.
  if (isRecordingActive_ || finishing_) {
    // Set before the recording is stopped, since finishTake and finished read it to choose the
    // quit's route.
    quitting_ = true;
    Log::line("FloatingPanel", "Quit: the take is finished first; its text is kept as a note");
    if (isRecordingActive_)
      return stopRecording(true); // as the key's release stops it
    // Already being transcribed: the audio is stored at once, in case the quit does not wait long
    // enough. If the recorder has not handed it over yet, finishTake stores it on arrival.
    if (finishingAudio_)
      keepForQuit(*finishingAudio_);
    return;
  }
  // A failed take does not hold up the quit; only its audio is put away.
  if (failedResult_) {
    keepForQuit(*failedResult_);
    Log::line("FloatingPanel", keptForQuit_
                                   ? "Quit: the failed take's audio is kept for the next start"
                                   : "Quit: the failed take's audio could not be kept");
  }
}

bool FloatingPanelController::holdsQuit() const {
  return isRecordingActive_ || finishing_;
}

bool FloatingPanelController::awaitsAudio() const {
  // After the key's release this stays true until finishTake has the audio, while holdsQuit stays
  // true until the transcript is in.
  return isRecordingActive_ || (finishing_ && !finishingAudio_);
}

// Only logs the result: the audio was stored, or failed to be, when it reached keepForQuit.
void FloatingPanelController::quitTimeRanOut() {
  if (!holdsQuit())
    return;
  Log::line("FloatingPanel",
            keptForQuit_ ? "Quit: the take was not transcribed in time: its audio is kept and "
                           "offered at the next start"
                         : "Quit: the take was not transcribed in time and its audio could not "
                           "be kept");
}

void FloatingPanelController::keepForQuit(const RecordingResult& audio) {
  // One copy at most, though finishTake and finishForQuit may both ask. An attempt that failed
  // leaves the handle empty, so a later call tries again.
  if (!keptForQuit_ && env_.keepForNextStart)
    keptForQuit_ = env_.keepForNextStart(audio, recordingUserId_);
}

void FloatingPanelController::finishedForQuit(const RecordingResult& recording,
                                              const Transcriber::Outcome& outcome) {
  // Gives up the stored copy. Without this the next start would offer a take whose text is already
  // in a note, or one in which nothing was heard.
  auto release = [this] {
    if (keptForQuit_ && env_.releaseKept)
      env_.releaseKept(*keptForQuit_);
    keptForQuit_.reset();
  };
  if (!outcome.text && outcome.failure != Transcriber::Failure::emptyAudio) {
    Log::line("FloatingPanel", "Quit: the take could not be transcribed (" + outcome.error +
                                   (keptForQuit_ ? "): its audio is kept for the next start"
                                                 : "): its audio could not be kept"));
    viewModel.state = FloatingPanelState::error;
    return;
  }
  const bool empty = !outcome.text || isBlank(*outcome.text);
  // Silence and an empty answer together mean there was nothing to keep. With a peak of -20 dBFS,
  // say, the recogniser may have missed words, so the stored audio and the file stay.
  if (empty && recording.peakPower > kSpeechPeakFloor) { // a take with sound may hold words
    Log::line("FloatingPanel", keptForQuit_ ? "Quit: the take came back empty though it had "
                                              "sound: its audio is kept for the next start"
                                            : "Quit: the take came back empty though it had "
                                              "sound, and its audio could not be kept");
    viewModel.state = FloatingPanelState::error;
    return;
  }
  env_.recorder.deleteTakeFile(recording.fileURL);
  if (empty) {
    Log::line("FloatingPanel", "Quit: nothing was heard in the take");
    release();
    viewModel.state = FloatingPanelState::noSpeech;
    return;
  }
  // Not pasted: the field the take was meant for may be gone with the session.
  saveTake(recording, outcome.result.value_or(TranscriptionResult{*outcome.text, std::nullopt}),
           false);
  // Only after the note has been handed over, so that the stored audio is not given up before the
  // text has a place.
  release();
  Log::line("FloatingPanel", "Quit: the take's text is kept as a note, not pasted");
  viewModel.finalTranscript = *outcome.text;
  viewModel.pastedLabel = std::string(inNotesLabel);
  viewModel.state = FloatingPanelState::done;
}

// Runs from a posted task, so the take may have been cancelled or dismissed since finished chose
// this route; hence the fresh look at the state. A cancelled take has passed its turn already, in
// cancelTake.
void FloatingPanelController::routePlain(const std::string& text) {
  if (timeline_) { // a plain take runs no formatting pass
    timeline_->markFormatPending();
    timeline_->setFormat("disabled");
  }
  if (viewModel.state.get() == FloatingPanelState::cancelled) {
    cancelledTranscript_ = text;
    copyIfAutoCopy(text);
  } else if (isDismissed_) {
    copyIfAutoCopy(text);
    passTurn();
  } else {
    deliver(text);
  }
}

// Returns the text unchanged when the application is unknown or is not a destination for code.
std::string FloatingPanelController::codingRewrite(std::string text) const {
  if (!recordingSource_)
    return text;
  const auto kind = CodingPrompt::classifyDestination(
      destinationKey(recordingSource_->bundleIdentifier, recordingSource_->host));
  if (!kind)
    return text;
  const std::vector<std::string> words = CodingWindowWords::shared().words();
  text = CodingPrompt::rewriteSpokenCode(text, *kind, words);
  // Spoken code is rewritten for both kinds, but the spelling of known terms is corrected only for
  // a coding tool. Casing draws on built-in terms and window words, dotted terms on the window
  // words alone.
  if (!*kind) { // a coding tool
    std::vector<std::string> vocabulary = CodingPrompt::builtInTerms();
    vocabulary.insert(vocabulary.end(), words.begin(), words.end());
    text = CodingPrompt::applyVocabularyCasing(text, vocabulary);
    text = CodingPrompt::applyDottedTerms(text, words);
  }
  return text;
}

// Sends a text now or queues it for its turn, then sets up how the take closes. `raw` is given
// only for a rewritten text and makes an undo possible.
void FloatingPanelController::deliver(const std::string& text,
                                      const std::optional<std::string>& raw,
                                      const std::optional<std::string>& engine,
                                      const std::optional<std::string>& pocket) {
  pendingTranscript_.reset();
  if (env_.order && env_.order->mustWait(turn_)) {
    // An earlier take's text goes first; the pill keeps saying it is on its way.
    Log::line("FloatingPanel", "The text waits for the last take's");
    // Marks a text that is ready but not sent. A new press sees it in wouldFinishBehind and lets
    // this take finish behind.
    deliveryQueued_ = true;
    viewModel.finalTranscript = text;
    if (!isDismissed_)
      viewModel.state = FloatingPanelState::processing;
    env_.order->inTurn(turn_, weakly([text, raw, engine, pocket](FloatingPanelController& c) {
                         // Cleared before the second call, which checks the order again and may
                         // queue the text once more.
                         c.deliveryQueued_ = false;
                         c.deliver(text, raw, engine, pocket);
                       }));
    return;
  }
  if (timeline_)
    timeline_->mark(DictationTimeline::Stamp::paste);
  viewModel.finalTranscript = text;
  // Both fields are set before send, because the answer may arrive during that call. It then
  // replaces `waiting`, and the asking label below is not shown.
  viewModel.delivery = DeliveryOutcome::waiting;
  dismissWhenDelivered_.reset();
  send(text);
  if (viewModel.delivery == DeliveryOutcome::waiting)
    viewModel.pastedLabel = std::string(askingLabel);
  if (env_.nudges)
    env_.nudges->recordDictatedWords(text);
  if (env_.moments)
    env_.moments->checkStreak();
  viewModel.state = FloatingPanelState::done;
  deliveredText_ = text;
  celebrateDeferredMilestone();
  if (matchApp_ && !behind_)
    rememberDeliveredElement(text);
  if (env_.panel.usesNotch())
    notchPastedAt_ = now();
  const bool undoOffered = raw && offerUndo(text, *raw, engine, pocket);
  if (matchApp_ && env_.styleDraft)
    return; // the draft's outcome ends the take
  // Without a rewrite a matched take closes like a plain take, or once its undo offer ends.
  if (matchApp_ && undoOffered)
    closeWhenUndoEnds_ = true;
  else { // the pill needs a little longer for its pasted state
    // Examples: a plain pasted take closes after 0.8 s, or 0.9 s in the notch; with an undo on
    // offer after 2.5 s. When the text was not pasted the 0.8 becomes 2.0, while the 2.5 stays.
    // While the answer is out the delay is only stored, and deliveryAnswered starts it.
    const double delay = std::max(undoOffered ? 2.5 : 0.8, env_.panel.usesNotch() ? 0.9 : 0.0);
    if (viewModel.delivery == DeliveryOutcome::waiting)
      dismissWhenDelivered_ = delay;
    else
      dismissAfter(viewModel.delivery == DeliveryOutcome::pasted
                       ? delay
                       : std::max(delay, kNotPastedSeconds));
  }
}

void FloatingPanelController::send(const std::string& text) {
  // Set before the call, since the answer may come during it and clears the flag.
  delivering_ = true;
  env_.delivery.deliver(
      text, [weak = weak_from_this(), presentation = presentation_](DeliveryOutcome outcome) {
        auto self = weak.lock();
        if (!self)
          return;
        // The flag and the turn are released even if the panel has been shown again, or later
        // takes would wait for good. Only the labels and the closing depend on the showing.
        self->delivering_ = false;
        self->turn_.reset();                     // the next take's text may go now
        if (self->presentation_ == presentation) // not a later showing
          self->deliveryAnswered(outcome);
        // Holds the dismissal notice that dismissPanel put off until the text was out; the
        // exchange makes it run once.
        if (auto close = std::exchange(self->closeWhenSent_, nullptr))
          close();
      });
}

void FloatingPanelController::passTurn() {
  // A text still on its way keeps the turn, and the answer in send releases it.
  if (!deliveryPending())
    turn_.reset();
}

void FloatingPanelController::deleteOwnFile() {
  // Before the recorder has handed over the audio no file is known for the take, and the
  // recorder's current one is meant.
  if (takeFile_)
    env_.recorder.deleteTakeFile(*takeFile_);
  else
    env_.recorder.deleteRecordingFile();
}

void FloatingPanelController::deliveryAnswered(DeliveryOutcome outcome) {
  viewModel.delivery = outcome;
  if (outcome == DeliveryOutcome::copied)
    viewModel.pastedLabel = PanelTexts::copiedLabel(env_.delivery.manualPasteKeys());
  else if (outcome == DeliveryOutcome::inNotes)
    viewModel.pastedLabel = std::string(inNotesLabel);
  else if (viewModel.pastedLabel.get() == std::optional<std::string>(askingLabel))
    viewModel.pastedLabel = std::nullopt;
  // No stored delay means the answer came while deliver was still running, or that the draft or
  // the undo offer ends the take. The closing is then arranged elsewhere.
  if (!dismissWhenDelivered_ || isDismissed_)
    return;
  const double delay = *dismissWhenDelivered_;
  dismissWhenDelivered_.reset();
  dismissAfter(outcome == DeliveryOutcome::pasted ? delay : std::max(delay, kNotPastedSeconds));
}

void FloatingPanelController::dismissAfter(double delay) {
  env_.main.postAfter(seconds(delay),
                      weakly([presentation = presentation_](FloatingPanelController& c) {
                        if (c.presentation_ == presentation) // not a later showing
                          c.dismissPanel();
                      }));
}

void FloatingPanelController::rememberDeliveredElement(const std::string& text) {
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  env_.delivery.captureFocusedElement([weak, text](AccessibilityElementRef element) {
    auto self = weak.lock();
    // The lookup answers late. If an undo or another delivery has changed deliveredText_ by then,
    // the element is not taken, since it may not hold this text.
    if (element && self && !self->isDismissed_ && self->deliveredText_ == text)
      self->deliveredElement_ = std::move(element);
  });
}

// Parks the text while a rewrite is made. It leaves by the rewrite, by expireHold, by a dismissal,
// or into cancelledTranscript_ on a cancel.
void FloatingPanelController::holdForStyling(const std::string& text) {
  copyIfAutoCopy(text);
  heldTranscript_ = text;
  holdTimedOut_ = false;
  pendingTranscript_.reset();
  viewModel.state = FloatingPanelState::processing;
  Accessibility& accessibility = env_.delivery.accessibility();
  // Looked up now, while the field the user spoke into is likely to have the focus still. Without
  // accessibility the element is null.
  deliveredElement_ =
      accessibility.isTrusted() ? focusedAccessibilityElement(accessibility) : nullptr;
  holdTimeoutTask_.cancel();
  double duration = env_.hasPersonStyle && env_.hasPersonStyle(recordingSource_)
                        ? kPersonStyleHoldSeconds
                        : kHoldSeconds;
  if (recordingSource_) {
    const auto kind = CodingPrompt::classifyDestination(
        destinationKey(recordingSource_->bundleIdentifier, recordingSource_->host));
    // The longer of the two applies: a coding tool waits max(2, 4) = 4 s, and one with a person's
    // style still waits 26 s.
    if (kind && !*kind)
      duration = std::max(duration, kCodingHoldSeconds);
  }
  holdTimeoutTask_ = env_.main.postAfter(
      seconds(duration),
      weakly([duration](FloatingPanelController& c) { c.expireHold(duration); }));
}

void FloatingPanelController::expireHold(double duration) {
  // The text has already gone out or been cancelled, so the timer has nothing to release.
  if (!heldTranscript_)
    return;
  Log::line("FloatingPanel", "Rewrite timed out; pasting the raw text");
  if (env_.trace) {
    const auto host = recordingSource_ ? normalizedWebHost(recordingSource_->host) : std::nullopt;
    // The running rewrite's pocket and guide; "-" and "NO" when none had started.
    const std::string pocket = draftInFlight_ ? draftInFlight_->first : "-";
    const std::string guide = draftInFlight_ && draftInFlight_->second ? "yes" : "NO";
    // `took` is the time allowed, not a measured one: a hold of 26 s is written as 26000ms.
    env_.trace->append(env_.trace->timestamp() +
                       " timed-out app=" + (recordingSource_ ? recordingSource_->appName : "-") +
                       " host=" + host.value_or("-") + " pocket=" + pocket + " guide=" + guide +
                       " took=" + std::to_string(int64_t(duration) * 1000) + "ms\n");
  }
  holdTimedOut_ = true;
  releaseHeldTranscript();
}

bool FloatingPanelController::releaseHeldTranscript() {
  if (!heldTranscript_)
    return false;
  // Emptied before the text is delivered, so that a second release, for instance from
  // dismissPanel, cannot send it twice.
  const std::string text = std::exchange(heldTranscript_, std::nullopt).value();
  holdTimeoutTask_.cancel();
  deliver(text);
  return true;
}

void FloatingPanelController::saveTake(const RecordingResult& recording,
                                       const TranscriptionResult& result, bool delivered) {
  if (!env_.notes)
    return;
  const auto current = env_.settings.integer("currentUserId");
  // A note belongs to the user who spoke it. If user 7 started the take and user 8 is signed in
  // now, or either is unknown, it is reported as skipped instead of saved.
  if (!recordingUserId_ || !current || *current != *recordingUserId_)
    return env_.notes->skipped();
  // Once the take has a file its stored length is used, as the recorder may be timing a newer take
  // by now.
  env_.notes->save(TakeNote{result, TakeNote::titleFor(result),
                            takeFile_ ? recordedSeconds_ : env_.recorder.recordingTime(),
                            recordingSource_, *recordingUserId_,
                            std::string(recording.data.begin(), recording.data.end()), delivered});
}

// Returns whether there is something to take back. The caller closes the panel later when there
// is.
bool FloatingPanelController::offerUndo(const std::string& text, const std::string& raw,
                                        const std::optional<std::string>& engine,
                                        const std::optional<std::string>& pocket) {
  retireUndo(false);
  // Stays 0 when there is no clock or no recorded key release.
  int64_t milliseconds = 0;
  if (takeKeyUpAt_ && env_.clock)
    milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(env_.clock->now() - *takeKeyUpAt_)
            .count();
  UndoableTake take{raw,
                    text,
                    engine.value_or("none"),
                    milliseconds,
                    recordingSource_ ? std::optional(recordingSource_->appName) : std::nullopt,
                    recordingSource_ ? normalizedWebHost(recordingSource_->host) : std::nullopt,
                    pocket};
  // Started before the comparison below, so the user's edits are watched even when the rewrite
  // changed nothing.
  watchStyleEdits(text, raw);
  if (text == raw) { // nothing was rewritten: nothing to take back
    if (env_.trace)
      traceUndoOutcome(*env_.trace, take, false);
    return false;
  }
  undoTake_ = std::move(take);
  installUndoMonitors();
  undoExpiryTask_ = env_.main.postAfter(
      seconds(kUndoWindowSeconds), weakly([](FloatingPanelController& c) { c.retireUndo(false); }));
  if (matchApp_ && env_.moments) // a take rewritten for its destination: offer the voice card
    env_.moments->armNotYou(weakly([](FloatingPanelController& c) { c.undoLastTake(); }),
                            kUndoWindowSeconds);
  return true;
}

std::optional<int> FloatingPanelController::frontProcess() const {
  const Workspace& workspace = env_.workspace ? *env_.workspace : Workspace::shared();
  auto front = workspace.frontmostApplication();
  if (!front)
    return std::nullopt;
  return front->processIdentifier;
}

void FloatingPanelController::captureStyleContext() {
  auto pid = frontProcess();
  if (!env_.styleObserver || !isPersonalStyleEnabled(env_.settings) || !pid)
    return;
  StyleEditObserver* observer = env_.styleObserver;
  // The process and key are read now, since another application may be in front when the task
  // runs. The task holds the observer by plain pointer, so the observer must outlive it.
  env_.main.post([observer, pid = *pid, key = PersonalStyleStore::appKey(recordingSource_)] {
    observer->captureFieldContext(pid, key);
  });
}

void FloatingPanelController::watchStyleEdits(const std::string& text, const std::string& raw) {
  auto pid = frontProcess();
  if (env_.styleObserver && isPersonalStyleEnabled(env_.settings) && pid)
    env_.styleObserver->watchEdits(text, raw, PersonalStyleStore::appKey(recordingSource_), *pid);
}

void FloatingPanelController::installUndoMonitors() {
  if (!env_.undoKeys)
    return;
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  Executor& main = env_.main;
  // The key is handled in a task on the main executor, so this monitor cannot say whether it was
  // used. The executor is captured directly because the controller may be gone when a key arrives.
  undoGlobalMonitor_ = env_.undoKeys->addGlobalMonitor([weak, &main](const KeyEvent& e) {
    main.post([weak, e] {
      if (auto self = weak.lock())
        self->handleUndoKey(e);
    });
  });
  undoLocalMonitor_ = env_.undoKeys->addLocalMonitor([weak](const KeyEvent& e) {
    auto self = weak.lock();
    const bool handled = self && self->handleUndoKey(e);
    // This monitor has to answer at once, so the key is handled in place. Escape may undo the take
    // as well but is reported as not handled.
    return handled && (e.keyCode == KeyCode::z || e.keyCode == KeyCode::t);
  });
}

void FloatingPanelController::removeUndoMonitors() {
  if (env_.undoKeys) {
    if (undoGlobalMonitor_)
      env_.undoKeys->removeMonitor(*undoGlobalMonitor_);
    if (undoLocalMonitor_)
      env_.undoKeys->removeMonitor(*undoLocalMonitor_);
  }
  undoGlobalMonitor_.reset();
  undoLocalMonitor_.reset();
}

bool FloatingPanelController::handleUndoKey(const KeyEvent& event) {
  // Other modifiers may be held too, so Ctrl+Alt+Shift+Z also counts. Escape below must come
  // without any modifier.
  const bool controlOption =
      (event.flags & ModifierFlag::control) && (event.flags & ModifierFlag::option);
  if (controlOption && event.keyCode == KeyCode::z) {
    undoLastTake();
    return true;
  }
  if (controlOption && event.keyCode == KeyCode::t) {
    if (env_.moments)
      env_.moments->showTeach();
    return true;
  }
  // Plain Escape is used all over the desktop, so it counts only while the take's panel is up.
  if (event.keyCode == KeyCode::escape && event.flags == 0 && panelShown_ && !isDismissed_) {
    undoLastTake();
    return true;
  }
  return false;
}

// Puts the words as spoken back in place of the rewrite. True only when the text in the field was
// really replaced.
bool FloatingPanelController::undoLastTake() {
  if (!undoTake_)
    return false;
  // A copy, because retireUndo below empties undoTake_.
  const UndoableTake take = *undoTake_;
  const bool replaced = replaceFocusedText(env_.delivery.accessibility(), env_.settings,
                                           take.styled, take.raw, deliveredElement_);
  // The copy is made whatever the auto-copy setting says: the pill is about to tell the user to
  // paste it.
  if (!replaced)
    env_.delivery.copyToPasteboard(take.raw);
  else
    copyIfAutoCopy(take.raw);
  if (replaced) {
    deliveredText_ = take.raw;
    if (env_.styleObserver) // the restored text is not the user's edit
      env_.styleObserver->cancelWatch();
    viewModel.finalTranscript = "Back to what you said";
  } else {
    viewModel.finalTranscript = "Copied. Paste to replace.";
  }
  if (panelShown_ && !isDismissed_) {
    viewModel.state = FloatingPanelState::done;
    // A matched take is not closed here: retireUndo below does it when closeWhenUndoEnds_ is set,
    // and otherwise the draft's outcome does.
    if (!matchApp_)
      dismissAfter(kDismissAfterUndoSeconds);
  }
  retireUndo(replaced);
  return replaced;
}

// The one place an undo offer ends, whether used, expired or replaced by a new take or offer.
// Without an offer it still removes monitors and timer, so it can be called at any time.
void FloatingPanelController::retireUndo(bool undone) {
  undoExpiryTask_.cancel();
  removeUndoMonitors();
  if (undoTake_) {
    // Taken out first, so that the outcome of one offer is traced only once.
    const UndoableTake take = std::exchange(undoTake_, std::nullopt).value();
    if (env_.trace)
      traceUndoOutcome(*env_.trace, take, undone);
    if (env_.moments)
      env_.moments->clearNotYou();
  }
  if (std::exchange(closeWhenUndoEnds_, false))
    dismissAfter(kDismissAfterUndoSeconds);
}

void FloatingPanelController::dropSilentTake() {
  if (env_.nudges)
    env_.nudges->noteSilentTake();
  failedResult_.reset();
  emptyResult_ = false;
  pendingTranscript_.reset();
  heldTranscript_.reset();
  holdTimeoutTask_.cancel();
  viewModel.finalTranscript = "";
  viewModel.state = FloatingPanelState::noSpeech;
  deleteOwnFile();
  if (!behind_) // a take behind a newer one leaves the newer one's recognition alone
    env_.transcriber.dropTake();
  // A silent take sends nothing, so the next one's text need not wait.
  passTurn();
  env_.main.postAfter(seconds(kSilentDismissSeconds), weakly([](FloatingPanelController& c) {
                        // If the state has moved on, for example to recording in a new showing,
                        // this timer does nothing.
                        if (c.viewModel.state.get() == FloatingPanelState::noSpeech)
                          c.dismissPanel();
                      }));
}

void FloatingPanelController::confirm() {
  // While recording, confirming is the same as releasing the key: stop and paste.
  if (isRecordingActive_ || recordingStarting_)
    return stopRecording(true);
  if (viewModel.state.get() == FloatingPanelState::reviewing && pendingTranscript_) {
    // deliver takes its text by reference and clears pendingTranscript_, so the text must be
    // copied out first.
    std::string text = *pendingTranscript_;
    pendingTranscript_.reset();
    deliver(text);
  }
}

// Stops the take but keeps what there is, audio or text, for the undo window. With the first-use
// question open it only closes the question.
void FloatingPanelController::cancelTake() {
  if (closeFirstUseAsk())
    return;
  if (viewModel.state.get() == FloatingPanelState::cancelled)
    return;
  passTurn(); // a cancelled take delivers nothing, and an undone cancel only reviews
  viewModel.draft = std::nullopt;
  viewModel.draftCountdownStartedAt = std::nullopt;
  if (heldTranscript_) {
    // Otherwise the hold would run out and paste a text the user has just cancelled.
    holdTimeoutTask_.cancel();
    cancelledTranscript_ = std::exchange(heldTranscript_, std::nullopt);
    copyIfAutoCopy(*cancelledTranscript_);
  }
  if (recordingStarting_ && !isRecordingActive_)
    return dismissPanel();
  cancelUndoTask_.cancel();
  Log::line("FloatingPanel", "Take cancelled: undo brings it back for 2 s");
  if (isRecordingActive_) {
    endCapture();
    viewModel.state = FloatingPanelState::cancelled;
    // Makes undoCancel wait for the audio, and keeps dismissPanel from cancelling the recorder and
    // losing the file.
    cancelCaptureRunning_ = true;
    std::weak_ptr<FloatingPanelController> weak = weak_from_this();
    // Stopped and not cancelled, since an undo needs the audio.
    env_.recorder.stopRecording([weak](std::optional<RecordingResult> result) {
      auto self = weak.lock();
      if (!self)
        return;
      self->cancelledAudio_ = std::move(result);
      self->env_.sounds.play(self->env_.sounds.cancelBuffer);
      self->cancelCaptureRunning_ = false;
      // Must run while cancelledAudio_ is still set, because it reads the file's path from it; for
      // a dismissed take the audio goes just below.
      self->expireCancelledFile();
      if (self->isDismissed_) {
        self->cancelledAudio_.reset();
        return;
      }
      // The window opens only once the audio is here. An undo pressed earlier is waiting in
      // afterCancelCapture_, and restoreCancelled then cancels this window again.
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
                            // An undo has already moved the state on, and what it brought back
                            // must not be thrown away.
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
  Log::line("FloatingPanel", "Cancel undone: the take comes back for review");
  // Leaving the cancelled state also disarms a window timer that is still due.
  viewModel.state = FloatingPanelState::processing;
  // The recorder has not handed the audio back yet, so the restoring is left for its callback to
  // run.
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
  // A text is preferred to audio, as it needs no second transcription.
  if (cancelledTranscript_) {
    pendingTranscript_ = std::exchange(cancelledTranscript_, std::nullopt);
    showForReview();
    copyIfAutoCopy(*pendingTranscript_);
  } else if (cancelledAudio_) {
    RecordingResult audio = std::move(*cancelledAudio_);
    cancelledAudio_.reset();
    cancelledFile_.reset();   // the finishing deletes it now
    finishTake(audio, false); // back for review: an undone cancel never pastes
  } else {
    dismissPanel();
  }
}

void FloatingPanelController::expireCancelledFile() {
  if (!cancelledAudio_ || cancelledAudio_->fileURL.empty())
    return;
  const std::filesystem::path file = cancelledAudio_->fileURL;
  cancelledFile_ = file;
  // Not cancelled with the take: a new take that made this one give way leaves the recording
  // there for its window all the same. Once the take is closed only the file is touched.
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  // After 2 s there are three cases: the take is closed or gone, and the file is removed directly;
  // it is open with the file still set aside, and the recorder deletes it; or an undo has emptied
  // cancelledFile_, and the file is left to finishTake's route.
  env_.main.postAfter(seconds(kCancelWindowSeconds), [weak, file] {
    auto self = weak.lock();
    if (!self || self->isDismissed_) {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
    } else if (self->cancelledFile_ == file) {
      self->cancelledFile_.reset();
      self->env_.recorder.deleteTakeFile(file);
    }
  });
}

void FloatingPanelController::showForReview() {
  // pendingTranscript_ must be set by the caller; it is read without a check.
  viewModel.finalTranscript = *pendingTranscript_;
  viewModel.state = FloatingPanelState::reviewing;
  Log::line("FloatingPanel", "Up for review: confirming pastes it");
  // A held take waits for the user: its text and buttons show without pointing at the pill, in
  // the card of a standard panel (a quick pill grows into one at its anchor).
  if (viewModel.mode.get() == FloatingPanelMode::quick && panelShown_ && env_.panel.hasAnchor()) {
    viewModel.mode = FloatingPanelMode::standard;
    env_.panel.reframeStandard();
  }
  if (viewModel.mode.get() == FloatingPanelMode::standard)
    viewModel.isExpanded = true;
}

void FloatingPanelController::latchHandsFree() {
  // Only a quick pill that is recording and on screen can latch. The recording itself is not
  // touched, just the panel's form.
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
  // Moved out before the retry, so that a dismissal meanwhile does not treat the take as failed
  // and delete its file.
  RecordingResult result = std::move(*failedResult_);
  failedResult_.reset();
  emptyResult_ = false;
  viewModel.pressNotice = std::nullopt;
  viewModel.errorText = std::nullopt;
  viewModel.state = FloatingPanelState::processing;
  // The retry keeps the first attempt's choice between pasting and review.
  finishTake(result, failedShouldPaste_);
}

void FloatingPanelController::discardFailed() {
  // Emptied first, so that dismissPanel does not delete the file a second time.
  failedResult_.reset();
  emptyResult_ = false;
  deleteOwnFile();
  dismissPanel();
}

void FloatingPanelController::copyIfAutoCopy(const std::string& text) {
  if (isAutoCopyEnabled(env_.settings))
    env_.delivery.copyToPasteboard(text);
}

void FloatingPanelController::stopObservingDesktop() {
  focusTracker_->stop();
}

bool FloatingPanelController::canGiveWay() const {
  if (isDismissed_)
    return true;
  if (isRecordingActive_ || recordingStarting_ || isAskingFirstUse_)
    return false;
  // The failed take's audio would go; a take whose text is still being made finishes behind.
  // A take that came back empty keeps its audio for the next start instead.
  return viewModel.state.get() != FloatingPanelState::error || cameBackEmpty();
}

void FloatingPanelController::giveWay() {
  if (isDismissed_)
    return;
  viewModel.pressNotice = std::nullopt;
  // The stored copy replaces the take's own file: failedResult_ stays set after a successful keep,
  // and dismissPanel deletes the file because of it.
  if (cameBackEmpty()) {
    const bool kept = keepForLater(*failedResult_);
    Log::line("FloatingPanel", kept ? "The take that came back empty gives way: its audio is "
                                      "kept and offered at the next start"
                                    : "The take that came back empty gives way: its audio "
                                      "could not be kept");
    if (!kept) // its file stays where it is rather than going with the card
      failedResult_.reset();
  }
  if (viewModel.state.get() == FloatingPanelState::reviewing && pendingTranscript_)
    confirm();
  if (viewModel.styleQuestion.get())
    keepRaw();
  // Confirming or keeping the raw text may already have closed the take.
  if (isDismissed_)
    return;
  // A confirmed text that has to wait its turn is queued, so the take steps behind; one that went
  // out at once is simply dismissed.
  if (wouldFinishBehind())
    return stepBehind();
  dismissPanel(); // a held text is delivered, a previewed draft used
}

bool FloatingPanelController::wouldFinishBehind() const {
  if (isDismissed_)
    return false;
  // A held text is left out because it is ready: dismissPanel can send it right away and need not
  // keep the take going.
  return finishing_ || deliveryQueued_ ||
         (viewModel.state.get() == FloatingPanelState::processing && !heldTranscript_);
}

std::string FloatingPanelController::whyNewTakeWaits() const {
  if (isAskingFirstUse_)
    return "the first-use style question is open";
  if (isRecordingActive_)
    return "the last take is still recording";
  if (recordingStarting_)
    return "the last take is still starting";
  if (viewModel.state.get() == FloatingPanelState::error)
    return "the last one failed and waits for retry";
  return "the last take cannot give way yet";
}

void FloatingPanelController::tellTakesStillFinishing() {
  viewModel.pressNotice = std::string(stillFinishingNotice);
}

void FloatingPanelController::stepBehind() {
  Log::line("FloatingPanel", "The take finishes behind the new one; its text goes first");
  // isDismissed_ stays false, so finished and deliver go on sending this take's text; the flag
  // only keeps them from asking for review or style.
  behind_ = true;
  env_.panel.releaseKeyboard();
  focusTracker_->stop();
  stopFollowUps();
  draftPreviewTask_.cancel();
  // The pill goes now; the take is closed (and let go) once its text is out.
  env_.panel.fadeOut([] {});
}

void FloatingPanelController::tellNewTakeWaits() {
  // Only a failed take has a card with something for the user to do; a press in another state
  // changes nothing here.
  if (viewModel.state.get() != FloatingPanelState::error)
    return;
  viewModel.pressNotice = std::string(retryFirstNotice);
  viewModel.isExpanded = true; // its Retry and Discard
}

// Closes the take from whatever state it is in. Texts go out first, then the take is marked
// dismissed, and only then are capture, audio and panel let go. An open first-use question takes
// the call for itself.
void FloatingPanelController::dismissPanel() {
  if (closeFirstUseAsk())
    return;
  env_.panel.releaseKeyboard();
  cancelRecordingStart();
  viewModel.draftCountdownStartedAt = std::nullopt;
  focusTracker_->stop();
  stopFollowUps();
  pastedHoldTask_.cancel();
  // A cancelled take must not send its text merely because its window has closed.
  if (viewModel.state.get() != FloatingPanelState::cancelled) {
    resolveHeldPreview(true, false); // a previewed draft is used
    releaseHeldTranscript();
  }
  // A text still up for review was not confirmed, so it is at most copied.
  if (pendingTranscript_)
    copyIfAutoCopy(*pendingTranscript_);
  holdTimeoutTask_.cancel();
  // Set after the texts above are sent, since deliver and deliveryAnswered treat a dismissed take
  // differently.
  isDismissed_ = true;
  deferredMilestone_.reset();
  passTurn();
  // A second call during the fade stops here; otherwise onDismiss would be reported twice.
  if (!panelShown_ || fading_)
    return;
  dropWatches();
  cancelUndoTask_.cancel();
  afterCancelCapture_ = nullptr;
  cancelledAudio_.reset();
  cancelledTranscript_.reset();
  if (failedResult_) {
    failedResult_.reset();
    deleteOwnFile();
  }
  emptyResult_ = false;
  // A take behind a newer one let go of the microphone long ago: what runs now is the new take's.
  if (!behind_) {
    env_.transcriber.stopLiveTranscription();
    // A cancelled capture still stopping is left to finish: cancelling it would delete its file.
    if (env_.recorder.isRecording() && !cancelCaptureRunning_) {
      env_.recorder.cancelRecording();
      env_.sounds.play(env_.sounds.cancelBuffer);
    }
  }
  // Dismissed in the middle of recording, without endCapture: the listener still has to hear that
  // recording ended.
  if (isRecordingActive_) {
    isRecordingActive_ = false;
    if (onRecordingStopped)
      onRecordingStopped();
  }
  fading_ = true;
  // Copied, so that the owner is told even if the controller is gone when the fade ends.
  auto dismissed = onDismiss;
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  Executor& main = env_.main;
  env_.panel.fadeOut([&main, weak, dismissed, presentation = presentation_] {
    main.post([weak, dismissed, presentation] {
      auto self = weak.lock();
      // Shown again during the fade: the panel's flags belong to the new showing and are left
      // alone.
      if (self && self->presentation_ == presentation) { // not shown again meanwhile
        self->panelShown_ = false;
        self->fading_ = false;
        if (self->isDismissed_)
          self->viewModel.destination = std::nullopt;
      }
      // A text still on its way keeps the take until the desktop has it.
      if (self && self->deliveryPending())
        self->closeWhenSent_ = dismissed;
      else if (dismissed)
        dismissed();
    });
  });
}

} // namespace orv
