/*
 * Runs meeting detection as a chain of steps on the main executor and turns what a step finds into
 * calls on the panel and the shell. A step gathers the microphone holders and one detector
 * reading, feeds both to `fusion` and acts on the effect it returns; the loop schedules its next
 * step once the last one has called `done`. The pill's flags and `messageDeadline` settle what the
 * panel shows: a message gives way to the pill's view when it ends, and the prompt stays away
 * while either is up. `task` marks the loop as running, and its token is checked again after the
 * waits in between.
 */
#include "app/meetings/detection/GoogleMeetRecordingCoordinator.h"

#include "app/meetings/detection/MeetingTraceLog.h"
#include "base/SettingsStore.h"
#include "base/TextJoin.h"

namespace orv {

namespace {

const char* const autoRecordKey = "meetAutoRecordEnabled";
const char* const promptTail = " call found. Nothing records until you say so.";

std::optional<GoogleAmbrelleBase::Platform> coordinatorPlatform(const std::string& code) {
  auto link = GoogleAmbrelleBase::parseSessionCode(code);
  return link ? std::optional(link->first) : std::nullopt;
}

std::string displayName(std::optional<GoogleAmbrelleBase::Platform> platform) {
  using Platform = GoogleAmbrelleBase::Platform;
  if (!platform)
    return "Meeting";
  switch (*platform) {
  case Platform::meet:
    return "Google Meet";
  case Platform::zoom:
    return "Zoom";
  case Platform::teams:
    return "Microsoft Teams";
  case Platform::facetime:
    return "FaceTime";
  }
  return "Meeting";
}

} // namespace

// The live-panel action stays off the panel until start() hands it over, because the shell sets
// `onOpenLivePanel` after construction.
GoogleMeetRecordingCoordinator::GoogleMeetRecordingCoordinator(Environment environment)
    : recordingStartedAt(environment.clock.wallNow()), env_(std::move(environment)) {
  env_.panel.onOpenLivePanel = nullptr;
  env_.panel.setHasOpenLivePanel(false);
}

GoogleMeetRecordingCoordinator::~GoogleMeetRecordingCoordinator() {
  life_.end(); // first: the task's cancel and the observers' removal may call back
  if (task)
    task->cancel();
  for (auto& remove : observers)
    remove();
}

// Wraps a callback without arguments, passing the coordinator to `f` while it exists. Callbacks
// that receive a value use `life_.bind` directly.
template <class F> std::function<void()> GoogleMeetRecordingCoordinator::weakly(F f) {
  return life_.bind(std::move(f));
}

// Seconds as a double, the unit that both `fusion` and `messageDeadline` count in. They must stay
// on this clock; wall time serves just the start shown on the recording pill.
double GoogleMeetRecordingCoordinator::uptime() const {
  return toSeconds(env_.clock.now().time_since_epoch());
}

void GoogleMeetRecordingCoordinator::trace(const std::string& line) const {
  if (env_.trace)
    env_.trace(line);
}

// A code that parses to no platform still gives a usable line: "Meeting call found. Nothing
// records until you say so."
std::string GoogleMeetRecordingCoordinator::promptLine(const std::string& code) {
  return displayName(coordinatorPlatform(code)) + promptTail;
}

std::string GoogleMeetRecordingCoordinator::traceValue(const std::string& code) {
  auto platform = coordinatorPlatform(code);
  return platform ? std::string(GoogleAmbrelleBase::rawValue(*platform)) : "-";
}

// ---- Start and stop --------------------------------------------------------------------------

void GoogleMeetRecordingCoordinator::start() {
  if (task)
    return;
  // Automatic recording is off until the user turns it on, so a found call leads to a prompt by
  // default.
  env_.settings.registerDefaults({{autoRecordKey, false}});
  // The callback is copied here, so a shell that assigns `onOpenLivePanel` later is not heard
  // until the next start().
  env_.panel.onOpenLivePanel = onOpenLivePanel;
  env_.panel.setHasOpenLivePanel(bool(onOpenLivePanel));
  installPanelCallbacks();
  if (env_.observeSleep)
    observers = env_.observeSleep(weakly([](auto& c) { c.suspendDetection(); }),
                                  weakly([](auto& c) { c.resumeDetection(); }));
  // The token is kept in `task` and captured by the loop, so cancelling through `task` ends this
  // very chain even if a new loop has been started since.
  Cancellable token;
  task = token;
  life_.post(env_.main, [token](GoogleMeetRecordingCoordinator& c) { c.runLoop(token); });
}

void GoogleMeetRecordingCoordinator::installPanelCallbacks() {
  MeetingPromptPresenting& panel = env_.panel;
  // Accepting sets a flag and starts nothing by itself; the next detection step picks the flag up,
  // so the recording begins with fresh knowledge of the call.
  panel.onStart = weakly([](auto& c) { // the prompt was accepted
    c.startRequested = true;
    c.promptedMeetingKey.reset();
  });
  // Declining suppresses the live meeting in `fusion`, which keeps the same call from prompting
  // again while it goes on.
  panel.onCancel = weakly([](auto& c) { // the prompt was declined
    c.suppressLive();
    c.startRequested = false;
    if (c.promptedMeetingKey)
      c.trace("prompt declined");
    c.promptedMeetingKey.reset();
    c.env_.panel.hide();
  });
  panel.onStop = weakly([](auto& c) { c.stopRequested(); });
  // Closing a message or card early does what its expiry would do: a busy pill gets its own view
  // back, otherwise the panel goes.
  auto dismissed = weakly([](auto& c) {
    c.pill.messageDeadline.reset();
    if (c.isPillBusy())
      c.restorePillView();
    else
      c.env_.panel.hide();
  });
  panel.onDismissError = dismissed;
  panel.onFinishClosed = dismissed;
  panel.onAction = weakly([](auto& c) {
    c.pill.messageDeadline.reset();
    c.env_.panel.hide();
    // Posted rather than called, so that the panel's callback returns before the modal setup alert
    // goes up.
    if (!c.isPillBusy())
      c.env_.main.post(c.weakly([](auto& c) { c.showSetupStatus(); }));
  });
  panel.onOpenNote = life_.bind([](GoogleMeetRecordingCoordinator& c, std::int64_t noteID) {
    if (c.env_.openNote)
      c.env_.openNote(noteID);
  });
}

// `isProcessing` is set before `onStop` is posted, so a second press of Stop in between ends at
// the guard and the shell is asked once. `isRecording` stays set until the shell ends the session.
void GoogleMeetRecordingCoordinator::stopRequested() {
  if (!pill.isRecording || pill.isProcessing)
    return;
  suppressLive();
  trace("stop reason=user");
  pill.isProcessing = true;
  env_.panel.showProcessing();
  env_.main.post(weakly([](auto& c) {
    if (c.onStop)
      c.onStop([] {});
  }));
}

void GoogleMeetRecordingCoordinator::stopDetection() {
  if (task)
    task->cancel();
  // An empty `task` is what lets start() run again, and clearing `observers` keeps the destructor
  // from removing them a second time.
  task.reset();
  for (auto& remove : observers)
    remove();
  observers.clear();
  env_.panel.hide();
}

// ---- The detection loop ----------------------------------------------------------------------

void GoogleMeetRecordingCoordinator::runLoop(Cancellable token) {
  if (token.isCancelled())
    return;
  // The delay counts from the end of a step, not from its start: a step that waits 3 s for the
  // detector is followed by the next one 1 s later. Steps of one loop therefore don't overlap, and
  // the loop rests while a start or stop it began is still under way.
  step(token, life_.bind([token](GoogleMeetRecordingCoordinator& c) {
    if (!token.isCancelled())
      c.life_.postAfter(c.env_.main, seconds(stepInterval),
                        [token](GoogleMeetRecordingCoordinator& c) { c.runLoop(token); });
  }));
}

void GoogleMeetRecordingCoordinator::evaluate(std::function<void()> done) {
  // Shares the running loop's token, so cancelling the loop also drops this step's reading.
  // Without a loop a fresh token is used and the step runs on its own.
  step(task.value_or(Cancellable{}), std::move(done));
}

// The order matters. Starting and processing hold detection back in any case, but a running
// recording keeps it going even during dictation or after a suspend, since the end of the call
// could not be noticed otherwise.
bool GoogleMeetRecordingCoordinator::pauseHolds() const {
  if (pill.isStarting || pill.isProcessing)
    return true;
  if (pill.isRecording)
    return false;
  return suspended || (isDictationBusy && isDictationBusy());
}

void GoogleMeetRecordingCoordinator::expireMessage() {
  if (!pill.messageDeadline || uptime() < *pill.messageDeadline)
    return;
  pill.messageDeadline.reset();
  if (isPillBusy())
    restorePillView();
  else
    env_.panel.hide();
}

void GoogleMeetRecordingCoordinator::pause() {
  fusion.suspend();
  flushDecisions();
  // An acceptance that came just before the pause is dropped, so no recording starts from it after
  // detection resumes.
  startRequested = false;
  if (!isPillBusy() && !isMessageUp())
    env_.panel.hide();
}

void GoogleMeetRecordingCoordinator::step(Cancellable token, std::function<void()> done) {
  expireMessage();
  if (pauseHolds()) {
    pause();
    return done();
  }
  std::optional<Session> tracking;
  // Only a meeting with a document can be tracked. A native call recognised by its microphone has
  // no `liveDocumentID`, and the detector is then asked without a session.
  if (fusion.live && fusion.liveDocumentID)
    tracking = Session{*fusion.liveDocumentID, fusion.live->code};
  // The holders are taken before the read and travel with it, while the time given to `fusion` is
  // taken when the reading arrives.
  auto captures = env_.captures ? env_.captures() : std::vector<MicCapture>{};
  auto read = env_.read ? env_.read : [](std::optional<Session>, std::function<void(Reading)> r) {
    r(Reading{}); // without a detector nothing is seen
  };
  read(tracking, life_.bind([token, captures = std::move(captures), done = std::move(done)](
                                GoogleMeetRecordingCoordinator& c, Reading reading) mutable {
    // Up to 3 s may have passed since the checks above. If the loop was cancelled or a pause began
    // meanwhile, the reading is dropped without reaching `fusion`, and `done` still runs so that
    // the caller can go on.
    if (token.isCancelled() || c.pauseHolds())
      return done();
    // Traced on a change alone, so a detector that stays silent for a minute gives one line and
    // not one per step.
    if (reading.timedOut != c.detectorTimingOut) {
      c.trace(reading.timedOut ? "detector no-reply" : "detector replying");
      c.detectorTimingOut = reading.timedOut;
    }
    MeetingFusionState::Input input{std::move(captures),
                                    MeetingFusionState::AXSignal::from(reading.observation),
                                    reading.trusted, c.pill.isRecording, c.uptime()};
    const auto effect = c.fusion.step(input);
    c.flushDecisions();
    using Kind = MeetingFusionState::Effect::Kind;
    // The acceptance is used up by this step whatever comes of it. If the call has gone by now, it
    // does not carry over to a later meeting.
    const bool requested = std::exchange(c.startRequested, false);
    if (requested) {
      if (effect.kind == Kind::startRecording)
        return c.startRecording(std::move(done));
      // The usual path after a prompt: `fusion` reports startRecording once, at the step that
      // showed the prompt, so a later step finds the meeting live with no such effect and has to
      // start from the flag.
      if (c.fusion.live && !c.pill.isRecording) {
        c.suppressLive();
        return c.startRecording(std::move(done));
      }
    } else if (!c.env_.settings.boolValue(autoRecordKey) && !c.pill.isRecording &&
               effect.kind == Kind::startRecording) {
      const auto& live = *effect.live;
      // The key outlives this step so that promptUpkeep() can tell whether the live meeting is
      // still the one asked about.
      c.promptedMeetingKey = live.meetingKey;
      c.trace("prompt platform=" + traceValue(live.code) + " app=" + live.bundleID);
      c.env_.panel.showPrompt(promptLine(live.code));
      return done();
    }
    switch (effect.kind) {
    case Kind::startRecording:
      // Reached without an acceptance when automatic recording is on.
      return c.startRecording(std::move(done));
    case Kind::needsAccessibility:
      c.showMessage("Meet detection is off", "Enable it in Recording \u2192 Google Meet Setup",
                    "Open setup");
      return done();
    case Kind::ended:
      // The session must be the one bound in markRecordingStarted(). The end of another meeting,
      // or of one that was only prompted for, leaves the recording alone and goes on to
      // promptUpkeep().
      if (c.pill.isRecording && !c.pill.isProcessing && c.recordingSessionID == effect.sessionID)
        return c.stopForCallEnd(std::move(done));
      break;
    case Kind::none:
      break;
    }
    c.promptUpkeep(effect);
    done();
  }));
}

void GoogleMeetRecordingCoordinator::stopForCallEnd(std::function<void()> done) {
  trace("stop reason=call-ended");
  pill.isProcessing = true;
  env_.panel.showProcessing();
  if (!onStop)
    return done();
  onStop(std::move(done));
}

// Brings the panel in line with `fusion` when nothing else claims it. The prompt for a live
// meeting is put back if it was hidden; a different live meeting drops the old key. When no
// meeting is live the panel hides but the key stays unless the call has ended, so a call lost
// through a pause gets its prompt back once it is found again.
void GoogleMeetRecordingCoordinator::promptUpkeep(const MeetingFusionState::Effect& effect) {
  if (isPillBusy() || isMessageUp())
    return;
  if (fusion.live && promptedMeetingKey == fusion.live->meetingKey) {
    if (!env_.panel.isShowingPrompt())
      env_.panel.showPrompt(promptLine(fusion.live->code));
  } else if (fusion.live) {
    promptedMeetingKey.reset();
    env_.panel.hide();
  } else {
    env_.panel.hide();
    if (effect.kind == MeetingFusionState::Effect::Kind::ended)
      promptedMeetingKey.reset();
  }
}

void GoogleMeetRecordingCoordinator::flushDecisions() {
  for (const auto& decision : fusion.drainDecisions())
    trace(decision.traceText());
}

void GoogleMeetRecordingCoordinator::suppressLive() {
  fusion.suppressLive();
}

// ---- Recording -------------------------------------------------------------------------------

void GoogleMeetRecordingCoordinator::startRecording(std::function<void()> done) {
  // A start already running or under way is left as it is, and the step counts as finished.
  if (pill.isRecording || pill.isStarting)
    return done();
  pill.isStarting = true;
  pill.messageDeadline.reset();
  env_.panel.showStarting();
  std::function<void(bool)> finished =
      life_.bind([done = std::move(done)](GoogleMeetRecordingCoordinator& c, bool started) {
        if (started) {
          // The shell may have called markRecordingStarted() itself before answering; marking
          // again would move the shown start time.
          if (c.pill.isStarting && !c.pill.isRecording)
            c.markRecordingStarted();
        } else if (!c.pill.isRecording) {
          c.pill.isStarting = c.pill.isRecording = c.pill.isProcessing = false;
          // A message the shell has already shown, such as a refusal, says more than this general
          // one and is kept.
          if (!c.isMessageUp())
            c.showMessage("Recording did not start",
                          "Use Recording \u2192 Record Meeting to try again.");
        }
        done();
      });
  // Without a shell callback the attempt fails through the same path, so `isStarting` is cleared
  // and `done` runs.
  if (!onStart)
    return finished(false);
  onStart(std::move(finished));
}

void GoogleMeetRecordingCoordinator::markRecordingStarted() {
  pill.isStarting = false;
  pill.isRecording = true;
  pill.messageDeadline.reset();
  // The session ID is copied because `fusion` may change or drop its live meeting later. With no
  // live meeting both bindings stay empty, and the recording does not stop on its own when some
  // call ends.
  recordingSessionID = fusion.live ? std::optional(fusion.live->sessionID) : std::nullopt;
  fusion.recordingBound = fusion.live.has_value();
  recordingStartedAt = env_.clock.wallNow();
  env_.panel.showRecording(recordingStartedAt);
}

void GoogleMeetRecordingCoordinator::showProcessing() {
  pill.isProcessing = true;
  env_.panel.showProcessing();
}

// The live meeting itself stays in `fusion`, so a call that goes on after its recording is still
// recognised and not announced as new.
void GoogleMeetRecordingCoordinator::endRecordingSession() {
  pill.isStarting = pill.isRecording = pill.isProcessing = false;
  fusion.recordingBound = false;
  recordingSessionID.reset();
}

void GoogleMeetRecordingCoordinator::showMessage(const std::string& title,
                                                 const std::string& detail,
                                                 const std::optional<std::string>& actionTitle) {
  suppressLive();
  startRequested = false;
  // A message with an action gets longer: shown at uptime 100 it expires at 130, one without at
  // 112. The deadline is checked at the start of a step, so it can stay up slightly longer.
  pill.messageDeadline = uptime() + (actionTitle ? actionMessageSeconds : messageSeconds);
  trace(MeetingTraceLog::messageText(title));
  env_.panel.showMessage(title, detail, actionTitle);
}

void GoogleMeetRecordingCoordinator::showRefusal(const std::string& title,
                                                 const std::string& detail) {
  suppressLive();
  startRequested = false;
  pill.messageDeadline = uptime() + messageSeconds;
  trace(MeetingTraceLog::messageText(title));
  env_.panel.showRefusal(title, detail);
}

void GoogleMeetRecordingCoordinator::showWithoutNote(const std::string& title,
                                                     const std::string& detail) {
  suppressLive();
  startRequested = false;
  pill.messageDeadline = uptime() + messageSeconds;
  trace(MeetingTraceLog::messageText(title));
  env_.panel.showWithoutNote(title, detail);
}

void GoogleMeetRecordingCoordinator::showSavingCard(const MeetingFinishCard& card) {
  env_.panel.showFinishCard(card);
}

void GoogleMeetRecordingCoordinator::showFinishCard(const MeetingFinishCard& card) {
  // The session ends first, so that the pill is no longer busy when the card expires or is closed
  // and the panel hides instead of going back to a recording view.
  endRecordingSession();
  trace("recording finished card");
  suppressLive();
  startRequested = false;
  pill.messageDeadline = uptime() + finishCardSeconds;
  env_.panel.showSavedCard(card);
}

void GoogleMeetRecordingCoordinator::stopAbandoned() {
  if (!pill.isRecording && !pill.isProcessing)
    return;
  endRecordingSession();
  trace("stop abandoned reason=no-capture");
  if (!isMessageUp())
    env_.panel.hide();
}

// Processing is tested before recording because both flags are set while a stop is under way.
void GoogleMeetRecordingCoordinator::restorePillView() {
  if (pill.isProcessing)
    env_.panel.showProcessing();
  else if (pill.isRecording)
    env_.panel.showRecording(recordingStartedAt);
  else if (pill.isStarting)
    env_.panel.showStarting();
}

// ---- Sleep, preview, setup -------------------------------------------------------------------

void GoogleMeetRecordingCoordinator::suspendDetection() {
  env_.main.post(weakly([](auto& c) {
    c.suspended = true;
    // `fusion` is paused at once, without waiting for a step. The matching resume clears the flag
    // alone; the next step wakes `fusion`.
    c.pause();
  }));
}

void GoogleMeetRecordingCoordinator::resumeDetection() {
  env_.main.post(weakly([](auto& c) { c.suspended = false; }));
}

// Replaces four of the panel's callbacks and stops the loop, so nothing in the preview reaches the
// shell. endPreview() puts the real callbacks back by way of start().
void GoogleMeetRecordingCoordinator::preview() {
  if (isPillBusy())
    return;
  fusion.suspend();
  env_.panel.setPreview(true);
  if (task)
    task->cancel();
  task.reset();
  MeetingPromptPresenting& panel = env_.panel;
  panel.onCancel = weakly([](auto& c) { c.endPreview(); });
  panel.onDismissError = panel.onCancel;
  panel.onStop = weakly([](auto& c) {
    c.env_.panel.showMessage("Preview complete", "No audio was recorded.", std::nullopt);
  });
  panel.onStart = weakly([](auto& c) {
    if (c.task)
      c.task->cancel();
    ++c.previewShown_; // the user took it on: it stays until they stop it
    c.env_.panel.showRecording(c.env_.clock.wallNow());
  });
  panel.showPrompt("Preview \u00b7 no audio captured");
  panel.makeKeyWindow();
  previewing_ = true;
  // Ties the time limit to this preview: shown as number 1, it ends after 30 s only if the count
  // is still 1. Accepting or ending it raises the count, and the old timer then does nothing.
  const std::uint64_t shown = ++previewShown_;
  env_.main.postAfter(seconds(previewSeconds), weakly([shown](auto& c) {
                        if (c.previewShown_ == shown)
                          c.endPreviewIfShown();
                      }));
}

void GoogleMeetRecordingCoordinator::endPreviewIfShown() {
  if (!previewing_)
    return;
  env_.panel.hide();
  endPreview();
}

void GoogleMeetRecordingCoordinator::endPreview() {
  previewing_ = false;
  ++previewShown_;
  env_.panel.setPreview(false);
  // Needed before start(), which returns early while `task` is set and would otherwise write new
  // observers over the old ones without removing them.
  stopDetection();
  pill.messageDeadline.reset();
  start();
}

// Lists the steps whose check fails, in the order below. With trust and the speech model missing,
// the text joins the first and last step with "; ". The enable button depends on trust alone, so a
// missing microphone by itself does not offer it.
GoogleMeetRecordingCoordinator::SetupAlert
GoogleMeetRecordingCoordinator::setupAlert(bool trusted, const SetupChecks& checks) {
  // What the user can do here for each check that fails.
  const std::pair<const char*, bool> steps[] = {
      {"turn on the desktop's accessibility support with Enable Meet Detection\u2026 (it lets "
       "Orvindle read the meeting's page in your browser)",
       trusted},
      {"plug in a microphone, or choose one in the desktop's Sound settings", checks.microphone},
      {"choose a sound output in the desktop's Sound settings (its monitor records the other "
       "side)",
       checks.systemAudio},
      {"let the Whisper speech model finish downloading (Orvindle's Dictation page shows it)",
       checks.transcripts}};
  std::vector<std::string> missing;
  for (const auto& [step, met] : steps)
    if (!met)
      missing.push_back(step);
  SetupAlert alert;
  alert.offersEnable = !trusted;
  if (missing.empty()) {
    alert.messageText = "Google Meet detection is ready";
    alert.informativeText =
        "Join a call and the top centre of the screen asks whether to record it. Zoom and Teams "
        "for Linux are recognised by the microphone alone; a call in a browser also needs the "
        "meeting's address, which Orvindle reads through the desktop's accessibility support.";
  } else {
    alert.messageText = "Google Meet needs setup";
    alert.informativeText =
        "To record calls on this computer, " + TextJoin::joined(missing, "; ") + ".";
  }
  return alert;
}

void GoogleMeetRecordingCoordinator::showSetupStatus(std::function<void()> done) {
  env_.readUntracked(
      life_.bind([done = std::move(done)](GoogleMeetRecordingCoordinator& c, bool trusted) {
        const SetupChecks checks = c.env_.setupChecks ? c.env_.setupChecks() : SetupChecks{};
        const SetupAlert alert = setupAlert(trusted, checks);
        // Takes any arguments so that the same closure can end the alert, the permission request
        // and the case of a coordinator that is gone; `done` may be empty.
        auto finish = [done](auto&&...) {
          if (done)
            done();
        };
        // The alert can outlast the coordinator. In that case `finish` runs in place of the
        // permission request, and the caller still hears back.
        std::function<void(bool)> ended = c.life_.bindOrElse(
            [finish](GoogleMeetRecordingCoordinator& c, bool enableChosen) {
              if (!enableChosen)
                return finish();
              c.env_.requestPermission(finish);
            },
            finish);
        if (!c.env_.showSetupAlert)
          return ended(false);
        c.env_.showSetupAlert(alert, ended);
      }));
}

} // namespace orv
