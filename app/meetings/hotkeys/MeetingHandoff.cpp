#include "app/meetings/hotkeys/MeetingHandoff.h"

#include "app/dictation/text/ErrorCaseName.h"
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/hotkeys/UnfinishedMeetingStore.h"
#include "base/DomainError.h"
#include "base/ErrorText.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/TextFolding.h"

#include <set>
#include <system_error>

namespace orv {

const std::string MeetingHandoff::meetingsFolderText = "~/.local/share/Orvindle/Meetings";

// One accepted stop, carried through its asynchronous steps.
struct MeetingHandoff::Stop {
  std::function<void()> shown;
  std::optional<Recording> recording;
  bool kept = false;                 // a meeting of an earlier run
  std::optional<WallTime> startedAt; // a kept meeting's
  std::optional<std::string> titleAtStop;
  std::shared_ptr<MeetingSessionTask> sessionTask;
  bool rosterRead = false;
  std::function<void()> afterRoster; // the transcript build, once windows and roster are in
};

namespace {

// "transcription error=<type> domain=<domain> code=<code>": errors of our own enumerations are
// their own domain with the case as code; system errors name their category.
std::string handoffErrorTrace(const std::exception_ptr& error) {
  std::string type = "unknown", domain = "unknown";
  int code = 0;
  try {
    std::rethrow_exception(error);
  } catch (const DomainError& e) {
    type = errorCaseName(static_cast<const std::exception&>(e));
    domain = e.domain;
    code = e.code;
  } catch (const std::system_error& e) {
    type = errorCaseName(static_cast<const std::exception&>(e));
    domain = e.code().category().name();
    code = e.code().value();
  } catch (const CaptureError& e) {
    type = domain = errorCaseName(static_cast<const std::exception&>(e));
    code = static_cast<int>(e.code);
  } catch (const MeetingTranscriptBuildError& e) {
    type = domain = errorCaseName(static_cast<const std::exception&>(e));
    code = static_cast<int>(e.code);
  } catch (const std::exception& e) {
    type = domain = errorCaseName(static_cast<const std::exception&>(e));
  } catch (...) {
  }
  return "transcription error=" + type + " domain=" + domain + " code=" + std::to_string(code);
}

bool bothTracksEmpty(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const MeetingTranscriptBuildError& e) {
    return e.code == MeetingTranscriptBuildError::Code::bothTracksEmpty;
  } catch (...) {
  }
  return false;
}

} // namespace

MeetingHandoff::MeetingHandoff(Environment env) : env_(std::move(env)) {}

MeetingHandoff::~MeetingHandoff() {
  removeObservers();
}

void MeetingHandoff::observeMeetingNotifications(NotificationCenter& center) {
  center_ = &center;
  meetingObservers_.push_back(center.addObserver(
      "startMeeting",
      life_.bind([](MeetingHandoff& h, const Notification&) { h.startMeetingRecording(); })));
  meetingObservers_.push_back(center.addObserver(
      "stopMeeting",
      life_.bind([](MeetingHandoff& h, const Notification&) { h.stopMeetingRecording(); })));
}

void MeetingHandoff::removeObservers() {
  if (center_)
    for (auto token : meetingObservers_)
      center_->removeObserver(token);
  meetingObservers_.clear();
}

void MeetingHandoff::refuse(const std::string& title, const std::string& detail) {
  (env_.showRefusal ? env_.showRefusal : env_.showMessage)(title, detail);
}

void MeetingHandoff::withoutNote(const std::string& title, const std::string& detail) {
  (env_.showWithoutNote ? env_.showWithoutNote : env_.showMessage)(title, detail);
}

bool MeetingHandoff::startMeetingRecording() {
  if (env_.isMeetingCapturing())
    return false;
  if (meetingOperationInProgress)
    return false;
  if (env_.isRecorderRecording()) {
    refuse("Finish your voice note first",
           "Stop dictation, then choose Recording \u2192 Record Meeting.");
    return false;
  }
  if (!env_.hasSessionToken()) {
    refuse("Meeting recording needs setup",
           "Sign in and check Recording \u2192 Google Meet Setup before recording.");
    return false;
  }
  if (!env_.canMakeTranscripts || !env_.canMakeTranscripts()) {
    std::string why = env_.whyNoTranscripts ? env_.whyNoTranscripts() : std::string();
    if (why.empty())
      why = "Meeting transcripts are made on this computer, which needs a Whisper speech model "
            "and a monitor of the sound output.";
    refuse("Meeting recording is not available", why);
    return false;
  }
  auto started = env_.services->startCapture();
  if (!started.ok()) {
    Log::line("Meeting", "capture did not start: " + ErrorText::of(started.error()));
    return false;
  }
  // Marked at once: a meeting that dies from here on is offered at the next start.
  if (auto started = env_.services->startedCapture())
    UnfinishedMeetingStore::markStarted(started->tracks, started->at,
                                        env_.signedInUserId ? env_.signedInUserId() : std::nullopt);
  writeFailureShown_ = false;
  ++meetingsStarted_;
  meetingRoster = {};
  startLiveSession();
  trace("recording started");
  if (env_.recordingStarted)
    env_.recordingStarted();
  return true;
}

void MeetingHandoff::startLiveSession() {
  meetingPanel = nullptr;
  meetingSession = env_.services->startLiveSession();
  if (!meetingSession) {
    Log::line("Meeting", "no live session: the meeting records without a live transcript");
    return;
  }
  attachLivePanel(meetingSession->model());
}

void MeetingHandoff::openLivePanel() {
  if (meetingPanel)
    meetingPanel->show();
}

void MeetingHandoff::stopMeetingRecording(std::function<void()> shown) {
  const bool capturing = env_.isMeetingCapturing();
  if (!capturing || meetingOperationInProgress) {
    if (!capturing && !meetingOperationInProgress && env_.stopAbandoned)
      env_.stopAbandoned();
    if (shown)
      shown();
    return;
  }
  meetingOperationInProgress = true;
  auto stop = std::make_shared<Stop>();
  stop->shown = std::move(shown);
  Services& services = *env_.services;
  services.readRoster(life_.bind([stop](MeetingHandoff& h, Roster fresh) {
    h.meetingRoster = mergedRoster(h.meetingRoster, fresh);
    stop->rosterRead = true;
    if (auto next = std::exchange(stop->afterRoster, nullptr))
      next();
  }));
  services.showProcessing();
  services.detachLiveConsumers();
  auto recording = services.stopCapture();
  if (!recording.ok())
    return failed(stop, recording.error());
  stop->recording = recording.value();
  // Until its note is saved: a quit before that leaves the meeting to be offered at the next
  // start.
  UnfinishedMeetingStore::keep(*stop->recording);
  stop->titleAtStop = meetingSession ? meetingSession->title() : std::nullopt;
  stop->sessionTask = endLiveMeetingSession();
  services.detachWindowConsumer();
  transcribe(stop);
}

void MeetingHandoff::transcribe(const std::shared_ptr<Stop>& stop) {
  env_.services->finishWindows(life_.bind([stop](MeetingHandoff& h, WindowOutcome windows) {
    // Without windows the builder transcribes the whole tracks, which takes a while.
    if (!windows.anyWindowStarted)
      h.notifyMeeting("Transcribing meeting", "Both tracks are being transcribed.");
    if (stop->rosterRead)
      return h.build(stop, windows);
    stop->afterRoster =
        h.life_.bind([stop, windows](MeetingHandoff& handoff) { handoff.build(stop, windows); });
    // A roster read that never answers (a browser's accessibility stuck) leaves the roster kept.
    h.env_.main->postAfter(seconds(rosterWait), [stop] {
      if (auto next = std::exchange(stop->afterRoster, nullptr))
        next();
    });
  }));
}

void MeetingHandoff::build(const std::shared_ptr<Stop>& stop, const WindowOutcome& windows) {
  env_.services->buildTranscript(
      *stop->recording, meetingRoster, windows,
      life_.bind([stop](MeetingHandoff& h, Outcome<Transcript> built) {
        if (!built.ok())
          return h.failed(stop, built.error());
        // A kept meeting's roster and source are not this run's.
        MeetingNoteInput input{*stop->recording,
                               built.value().text,
                               stop->kept ? Roster{} : h.meetingRoster,
                               stop->titleAtStop,
                               stop->kept ? nullptr : h.meetingSession,
                               stop->sessionTask,
                               stop->kept ? std::nullopt : h.meetingSource,
                               stop->startedAt};
        h.env_.noteStep(std::move(input), h.life_.bind([stop](MeetingHandoff& handoff,
                                                              Outcome<std::monostate> noted) {
          noted.ok() ? handoff.done(stop) : handoff.failed(stop, noted.error());
        }));
      }));
}

MeetingHandoff::Roster MeetingHandoff::mergedRoster(const Roster& kept, const Roster& fresh) {
  Roster merged;
  std::set<std::string> seen;
  for (const auto& name : kept.others) {
    seen.insert(TextFolding::lowercased(name));
    merged.others.push_back(name);
  }
  for (const auto& name : fresh.others)
    if (seen.insert(TextFolding::lowercased(name)).second)
      merged.others.push_back(name);
  merged.you = kept.you ? kept.you : fresh.you;
  merged.confident = kept.confident;
  merged.confident.insert(fresh.confident.begin(), fresh.confident.end());
  return merged;
}

void MeetingHandoff::failed(const std::shared_ptr<Stop>& stop, const std::exception_ptr& error) {
  if (bothTracksEmpty(error)) {
    env_.services->endRecordingSession();
    trace("recording finished");
    withoutNote("Nothing was heard",
                "Neither side said anything we could transcribe, so no note was made. The "
                "audio is kept in " +
                    meetingsFolderText + ".");
    // The user was told: nothing is left to make a note of.
    if (stop->recording)
      UnfinishedMeetingStore::release(*stop->recording);
    return done(stop);
  }
  waitForMeetingSessionTask(
      stop->sessionTask, *env_.main, life_.bind([stop, error](MeetingHandoff& h) {
        const std::string description = ErrorText::of(error);
        h.trace(handoffErrorTrace(error));
        h.env_.services->endRecordingSession();
        h.trace("recording finished");
        h.withoutNote("Transcription failed",
                      description + " Original audio remains in " + meetingsFolderText + ".");
        h.notifyMeeting("Transcription failed", description);
        h.done(stop);
      }));
}

void MeetingHandoff::finishUnfinishedRecording(Recording recording, std::function<void()> shown,
                                               std::optional<WallTime> startedAt) {
  if (env_.isMeetingCapturing() || meetingOperationInProgress) {
    if (shown)
      shown();
    return;
  }
  meetingOperationInProgress = true;
  trace("finishing a meeting kept from the last run");
  auto stop = std::make_shared<Stop>();
  stop->shown = std::move(shown);
  stop->recording = std::move(recording);
  stop->kept = true;
  stop->startedAt = startedAt;
  stop->rosterRead = true; // the call is over: the roster is what it is
  env_.services->showProcessing();
  // No windows: the whole tracks are transcribed.
  build(stop, WindowOutcome{});
}

// The mark stays unless the note was saved (the note step releases it) or nothing was heard:
// a meeting whose transcription or save failed is offered again at the next start.
void MeetingHandoff::done(const std::shared_ptr<Stop>& stop) {
  meetingOperationInProgress = false;
  if (auto shown = std::exchange(stop->shown, nullptr))
    shown();
}

void MeetingHandoff::trackWriteFailed(const std::string& error) {
  if (writeFailureShown_ || !env_.isMeetingCapturing())
    return;
  writeFailureShown_ = true;
  Log::line("Meeting", "A track could not be written: " + error);
  trace("track write failed");
  withoutNote("The meeting could not be written", "Its audio could not be saved (" + error +
                                                      "). What was recorded until now is kept in " +
                                                      meetingsFolderText + ".");
  // Once the message has been read (the processing face would replace it at once); never from
  // inside the capture's write, and only this meeting.
  life_.postAfter(*env_.main, seconds(writeFailureStopDelay),
                  [meeting = meetingsStarted_](MeetingHandoff& h) {
                    if (h.meetingsStarted_ == meeting && h.env_.isMeetingCapturing() &&
                        !h.meetingOperationInProgress)
                      h.stopMeetingRecording();
                  });
}

std::shared_ptr<MeetingSessionTask> MeetingHandoff::endLiveMeetingSession() {
  env_.services->endLiveParts();
  if (!meetingSession)
    return nullptr;
  auto task = std::make_shared<MeetingSessionTask>();
  // The task completes whether or not the handoff is still there.
  auto review = life_.bind([session = meetingSession](MeetingHandoff& h) {
    // Review only the session that is still attached, and only when it left cards.
    if (h.meetingSession == session && session->hasReviewCards() && h.meetingPanel)
      h.meetingPanel->show();
  });
  env_.main->post([review, session = meetingSession, task] {
    session->finish([review, task]() mutable {
      review();
      task->complete();
    });
  });
  return task;
}

void MeetingHandoff::attachLivePanel(std::shared_ptr<MeetingLiveModel> model) {
  if (!env_.makeLivePanel || !model)
    return;
  meetingPanel = env_.makeLivePanel(model);
  if (!meetingPanel)
    return;
  const WeakOwner<MeetingPanelController> panel{std::weak_ptr(meetingPanel)};
  model->onClosePanel.set(panel.bind([](MeetingPanelController& p) { p.hide(); }));
  model->onRevealSegment.set(panel.bind(
      [](MeetingPanelController& p, const std::string& segmentID) { p.reveal(segmentID); }));
  // A review that ended without starting a job (the skip) is done with, so the panel goes.
  model->phase.changed.connect(
      WeakOwner<MeetingLiveModel>(std::weak_ptr(model)).bind([panel](MeetingLiveModel& m) {
        if (m.phase.get() == MeetingSessionPhase::completed && m.jobs.get().empty())
          panel.bind([](MeetingPanelController& p) { p.hide(); })();
      }));
  // Stop is the notch's own stop, so the coordinator knows the user ended the meeting.
  model->onStopMeeting.set(life_.bind([](MeetingHandoff& h) {
    if (h.env_.stopRequested)
      h.env_.stopRequested();
    else
      h.stopMeetingRecording();
  }));
}

void MeetingHandoff::notifyMeeting(const std::string& title, const std::string& body) {
  Log::line("Meeting", title);
  if (env_.deliverNotification)
    env_.deliverNotification(title, body);
}

void MeetingHandoff::trace(const std::string& line) const {
  if (env_.trace)
    env_.trace(line);
}

} // namespace orv
