/*
 * Takes a voice recording from its start to a saved note, as a state machine that runs through
 * starting, recording and processing to done or error. Answers from the transcriber, calendar, API
 * and cache come back through callbacks that hold a weak handle, so a late one finds nothing to
 * act on once the flow is gone. Observers are told of a change without details and read the state
 * again. The audio can also lie in a kept folder on disk, which is released on save or discard but
 * left in place when the flow is merely destroyed.
 */
#include "app/notes/recording/FullScreenRecordingFlow.h"

#include "app/backend/APIClient.h"
#include "app/backend/CreateNoteRequest.h"
#include "app/backend/NetworkError.h"
#include "app/backend/NoteResponse.h"
#include "app/dictation/capture/TakeSettings.h"
#include "app/notes/NotesCacheManager.h"
#include "app/notes/recording/RecordingTextFormat.h"
#include "app/notes/recording/UnfinishedRecordingStore.h"
#include "base/RepeatingTimer.h"
#include "base/SettingsStore.h"
#include "platform/paste/Pasteboard.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace orv {
namespace {

// A number of seconds as a decimal with at least one fractional digit ("12.0", "2.5").
std::string decimalSeconds(double value) {
  // Whole numbers need their own branch because %g would print 12 as "12". Other values keep six
  // significant digits, so 2.3456789 gives "2.34568"; infinities and NaN also take the %g branch.
  char buffer[64];
  if (std::isfinite(value) && value == std::floor(value))
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
  else
    std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

// How a failure is written in the log: the error's own text.
std::string errorText(const std::exception_ptr& error) {
  return APIClient::describe(error);
}

} // namespace

FullScreenRecordingFlow::FullScreenRecordingFlow(Environment environment, PocketType pocketType,
                                                 std::function<void()> onDismiss,
                                                 std::function<void(const Note&)> onSaveNote)
    : env_(std::move(environment)), pocketType_(pocketType), onDismiss_(std::move(onDismiss)),
      onSaveNote_(std::move(onSaveNote)) {
  // The recorder's time and level are read through getters, so they are polled; pollRecorder()
  // passes on only real changes.
  pollingTimer_ =
      repeatEvery(env_.clock, env_.main, seconds(pollingInterval), seconds(pollingInterval),
                  life_.bind([](auto& f) { f.pollRecorder(); }));
  maxDurationToken_ =
      env_.recorder->subscribeMaxDuration(life_.bind([](auto& f) { f.stopOnMaxDuration(); }));
  liveToken_ = env_.transcriber->observeLiveTranscript(life_.bind([](auto& f) { f.changed(); }));
  auto weak = life_.weak();
  // This observer has no token, unlike the two above, so the destructor takes it off by setting a
  // null one.
  env_.recorder->observeWriteFailure([weak](const std::string& error) {
    if (auto self = weak.lock())
      self->writeFailed(error);
  });
  // The voice service is optional. Without it reformatter_ stays null, which is why its uses
  // elsewhere test it first.
  if (env_.voice)
    makeReformatter();
}

// The host's functions capture plain `this`. That holds because the flow owns the reformatter and
// destroys it in its own destructor, while the members they use still exist.
void FullScreenRecordingFlow::makeReformatter() {
  RecordingReformatter::Host host;
  host.doneState = [this]() -> std::optional<RecordingReformatter::DoneState> {
    // Outside the done state there is no text to rewrite, so the reformatter gets nothing.
    if (!recordingState_.is(RecordingState::Kind::done))
      return std::nullopt;
    return RecordingReformatter::DoneState{recordingState_.transcript, recordingState_.enhanced,
                                           recordingState_.title};
  };
  host.setDoneState = [this](RecordingReformatter::DoneState done) {
    // The editor now holds the new enhanced text, so the menu offers the original again.
    showOriginalTranscript_ = false;
    // Going from done to done does not refill the editor in setState(); the new text and title
    // reach it through the two setters below.
    setState(RecordingState::done(std::move(done.transcript), std::move(done.enhanced),
                                  std::move(done.title)));
  };
  host.setEditableText = [this](const std::string& text) { setEditableText(text); };
  host.setEditableTitle = [this](const std::string& title) { setEditableTitle(title); };
  host.showCopied = [this] { showCopied(); };
  host.showFailure = [this](const std::string& text) {
    actionFailure_ = ActionFailure{"Couldn't rewrite the recording", text};
    changed();
  };
  reformatter_ = std::make_unique<RecordingReformatter>(
      RecordingReformatter::Environment{*env_.voice, env_.settings, env_.pasteboard, env_.main},
      std::move(host));
  reformatterConnection_ = reformatter_->changed.connect([this] { changed(); });
}

FullScreenRecordingFlow::~FullScreenRecordingFlow() {
  // Ended before anything else is taken down, so that callbacks still on their way no longer reach
  // a half-destroyed flow.
  life_.end();
  pollingTimer_.cancel();
  // The connection belongs to the reformatter's own signal, so it is cut before the reformatter
  // goes.
  if (reformatter_)
    reformatter_->changed.disconnect(reformatterConnection_);
  reformatter_.reset();
  env_.recorder->unsubscribeMaxDuration(maxDurationToken_);
  env_.recorder->observeWriteFailure(nullptr);
  env_.transcriber->stopObservingLiveTranscript(liveToken_);
}

// Queues the work on the main executor and hands it the flow as an argument, so the work needs no
// captured `this`.
void FullScreenRecordingFlow::onMain(std::function<void(FullScreenRecordingFlow&)> work) {
  life_.post(env_.main, std::move(work));
}

int FullScreenRecordingFlow::observe(std::function<void()> observer) {
  // Tokens count upwards and are not used again, so a stale token cannot remove a later observer.
  observers_[nextObserver_] = std::move(observer);
  return nextObserver_++;
}

void FullScreenRecordingFlow::stopObserving(int token) {
  observers_.erase(token);
}

void FullScreenRecordingFlow::changed() {
  // An observer may add or remove observers while it runs, which would upset a loop over the map
  // itself. The copy keeps the loop valid, the lookup skips those removed during this round, and
  // those added are first called at the next change.
  auto snapshot = observers_;
  for (auto& [token, observer] : snapshot)
    if (observers_.count(token))
      observer();
}

void FullScreenRecordingFlow::log(const std::string& line) const {
  if (env_.log)
    return env_.log(line);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void FullScreenRecordingFlow::setState(RecordingState state) {
  // Worked out before the assignment below, which overwrites the old state that it compares with.
  const bool enteringDone =
      state.is(RecordingState::Kind::done) && !recordingState_.is(RecordingState::Kind::done);
  recordingState_ = std::move(state);
  // The done face fills its editor when it comes on screen, not on a later done value.
  if (enteringDone)
    loadEditableText(recordingState_.transcript, recordingState_.enhanced, recordingState_.title);
  changed();
}

// Appearing, polling

void FullScreenRecordingFlow::appear() {
  appearAnimation_ = true;
  changed();
  // Taken out of the member, so a kept recording is used once; another appear() would start a new
  // recording.
  if (auto kept = std::exchange(resumeKept_, std::nullopt)) {
    // Set here as well because this path does not go through startRecording().
    recordingSource_ = NoteSourceContext{"Orvindle", env_.bundleIdentifier, std::nullopt};
    keptFolder_ = kept->folder;
    std::ifstream in(kept->audio, std::ios::binary);
    // Reads the whole file into memory. A file that cannot be opened gives empty data, which goes
    // on to the transcriber all the same.
    RecordingResult recording{
        {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, kept->audio};
    log("🎤 [Recording] Making the note of a recording kept from an earlier run");
    // Copied before the recording is moved away: saving needs the bytes for the notes cache and
    // the duration for the request.
    pendingAudioData_ = recording.data;
    pendingAudioDuration_ = kept->seconds;
    return transcribe(std::move(recording));
  }
  startRecording();
}

void FullScreenRecordingFlow::makeNoteFromKept(std::filesystem::path folder,
                                               std::filesystem::path audio, double seconds) {
  // Only stores the recording; appear() picks it up, so this has to be called before it.
  resumeKept_ = KeptAudio{std::move(folder), std::move(audio), seconds};
}

// The recording is marked and kept on disk from its start, so a crash loses at most its last
// second or so.
void FullScreenRecordingFlow::keepNewRecording() {
  // An empty root folder turns keeping off, and the recorder then writes where it normally does.
  if (env_.unfinishedRoot.empty())
    return;
  // Both the function and its answer may be missing; the recording is then kept without a user id.
  auto user = env_.signedInUser ? env_.signedInUser() : std::nullopt;
  keptFolder_ = UnfinishedRecordingStore::start(
      env_.unfinishedRoot, env_.clock.wallNow(),
      user ? std::optional<int64_t>(user->id) : std::nullopt, std::string(rawValue(pocketType_)));
  // If no folder could be made, the recording still goes ahead, only without being kept.
  if (keptFolder_)
    env_.recorder->recordNextInto(*keptFolder_ / UnfinishedRecordingStore::audioName);
}

// Saved, or discarded by the user: the kept folder goes.
void FullScreenRecordingFlow::releaseKept() {
  // The member is emptied first, so a second call does nothing. Several closing paths can
  // therefore call this without checking.
  if (auto folder = std::exchange(keptFolder_, std::nullopt))
    UnfinishedRecordingStore::release(*folder);
}

void FullScreenRecordingFlow::writeFailed(const std::string& error) {
  log("🎤 [Recording] ❌ Write failed: " + error);
  // Held apart from the recording state, so the message stays up while the part already recorded
  // is stopped and transcribed.
  actionFailure_ = ActionFailure{"The recording could not be written",
                                 "Its audio could not be saved (" + error +
                                     "). What was recorded until now is kept."};
  changed();
  if (recordingState_.is(RecordingState::Kind::recording))
    stopRecording();
}

void FullScreenRecordingFlow::pollRecorder() {
  const double time = env_.recorder->recordingTime();
  const float level = env_.recorder->audioLevel();
  // Without this test the observers would be called at every tick, even with nothing new to show.
  if (time == displayedTime_ && level == displayedLevel_)
    return;
  displayedTime_ = time;
  displayedLevel_ = level;
  changed();
}

std::string FullScreenRecordingFlow::liveTranscript() const {
  return env_.transcriber->liveTranscript();
}

// Starting

void FullScreenRecordingFlow::startRecording() {
  // At once, so that no re-formatting of the earlier recording lands on the new one's faces.
  if (reformatter_)
    reformatter_->resetForNewRecording();
  recordingSource_ = NoteSourceContext{"Orvindle", env_.bundleIdentifier, std::nullopt};
  // The rest runs as one queued step, in an order that matters: the remains of the earlier
  // recording are cleared before the recorder is started.
  onMain([](FullScreenRecordingFlow& f) {
    f.log("🎤 [Recording] Starting recording...");
    f.log(std::string("🎤 [Recording] Mic permission: ") +
          (f.env_.recorder->microphonePermission() ? "true" : "false"));
    f.env_.transcriber->prepareLiveTranscription();
    // Nothing of an earlier recording is used for this one.
    f.dropKeptRecording();
    f.releaseKept(); // a new recording: the earlier one is not kept
    // Comes after the release, because it overwrites keptFolder_, and before the recorder starts,
    // because the file is chosen for the next take.
    f.keepNewRecording();
    f.pendingAudioData_.reset();
    f.pendingAudioDuration_.reset();
    f.detectedEvents_.clear();
    // Makes holdsUnsavedRecording() count again for a flow that has already saved a note.
    f.saved_ = false;
    f.changed();
    f.env_.recorder->startRecording([weak = f.life_.weak()](auto failure) {
      if (auto self = weak.lock())
        self->afterStart(std::move(failure));
    });
  });
}

void FullScreenRecordingFlow::afterStart(std::optional<std::string> failure) {
  if (failure) {
    log("🎤 [Recording] ❌ Start failed: " + *failure);
    // Nothing was recorded, so the folder just made for it is not worth keeping.
    releaseKept();
    return setState(RecordingState::error(*failure));
  }
  log("🎤 [Recording] ✅ Recording started successfully");
  setState(RecordingState::recording());
  env_.transcriber->startLivePreview();
  // Quitting was asked for while the recorder was still starting; saveBeforeQuit() leaves that
  // case to this line.
  if (savingBeforeQuit_)
    stopRecording();
}

void FullScreenRecordingFlow::restartRecording() {
  // Shown at once, since the work of startRecording() is only queued.
  setState(RecordingState::starting());
  startRecording();
}

// Stopping and transcribing

void FullScreenRecordingFlow::stopRecording() {
  onMain([](FullScreenRecordingFlow& f) {
    // Read before the recorder is stopped and carried along in the callback; it becomes the
    // duration of the note.
    const double duration = f.env_.recorder->recordingTime();
    f.log("🛑 [Recording] Stopping recording...");
    f.log("🛑 [Recording] Recording time: " + decimalSeconds(duration) + "s");
    f.env_.recorder->stopRecording([weak = f.life_.weak(), duration](auto result) {
      if (auto self = weak.lock())
        self->afterStop(duration, std::move(result));
    });
  });
}

void FullScreenRecordingFlow::stopOnMaxDuration() {
  // Reaching the limit matters only while recording; in other states the notice is ignored.
  if (recordingState_.is(RecordingState::Kind::recording))
    stopRecording();
}

void FullScreenRecordingFlow::afterStop(double duration, std::optional<RecordingResult> result) {
  env_.transcriber->stopLivePreview();
  if (!result) {
    log("🛑 [Recording] ❌ stopRecording returned nil");
    // The kept folder is not released on this path; that happens when the error face is closed or
    // a new recording starts.
    return setState(RecordingState::error("Failed to stop recording"));
  }
  log("🛑 [Recording] ✅ Got audio data: " + std::to_string(result->data.size()) +
      " bytes, file: " + result->fileURL.filename().string());
  // This copy stays for the notes cache, while the original is moved on to the transcriber.
  pendingAudioData_ = result->data;
  pendingAudioDuration_ = duration;
  transcribe(std::move(*result));
}

void FullScreenRecordingFlow::transcribe(RecordingResult recording) {
  transcriptionComplete_ = false;
  setState(RecordingState::processing());
  auto weak = life_.weak();
  // The callback holds the recorder itself and a copy of the kept flag, because it may have to
  // delete the file when the flow, and with it env_ and keptFolder_, no longer exists.
  std::shared_ptr<Recorder> recorder = env_.recorder;
  const bool kept = keptFolder_.has_value();
  env_.transcriber->transcribe(recording, [weak, recorder, recording, kept](auto outcome) {
    auto self = weak.lock();
    if (!self) {
      // The screen has closed: a kept recording waits for the next start, else the file goes.
      if (!kept)
        recorder->deleteRecordingFile(recording.fileURL);
      return;
    }
    self->afterTranscription(recording, std::move(outcome));
  });
}

void FullScreenRecordingFlow::afterTranscription(const RecordingResult& recording,
                                                 Outcome<TranscriptionResult> outcome) {
  if (!outcome.ok()) {
    log("📤 [Transcription] ❌ FAILED: " + errorText(outcome.error()));
    log("📤 [Transcription] ❌ Error description: " + describeError(outcome.error()));
    // Kept so that it can be transcribed again; dropped at the next start or when closing.
    keptRecording_ = recording;
    return setState(RecordingState::error(describeError(outcome.error())));
  }
  transcriptionComplete_ = true;
  applyTranscription(outcome.value());
  // A kept recording's file stays until its note is saved.
  if (!keptFolder_)
    env_.recorder->deleteRecordingFile(recording.fileURL);
  // The last step of saving before a quit; the state is done by now, which save() requires.
  if (savingBeforeQuit_)
    save();
}

// From the recording state the chain is stopRecording(), afterStop(), transcribe(),
// afterTranscription() and save(). The flag stays set, so each later step knows that it has to go
// on.
void FullScreenRecordingFlow::saveBeforeQuit() {
  savingBeforeQuit_ = true;
  // A start or a transcription under way goes on to the next step by itself.
  if (recordingState_.is(RecordingState::Kind::recording))
    stopRecording();
  else if (recordingState_.is(RecordingState::Kind::done))
    save();
}

bool FullScreenRecordingFlow::holdsUnsavedRecording() const {
  // A failed save also gives false, until its message is dismissed, even though the text is still
  // in the editor.
  if (saved_ || saveFailure_)
    return false;
  switch (recordingState_.kind) {
  case RecordingState::Kind::recording:
  case RecordingState::Kind::processing:
    return true;
  case RecordingState::Kind::starting: // the recorder is starting: it records in a moment
    // Before a quit is asked for, a recorder that is only starting holds nothing yet. After that
    // it counts, because afterStart() will stop it and pass the take on.
    return savingBeforeQuit_;
  case RecordingState::Kind::done: // nothing was heard: nothing to keep
    return !recordingState_.transcript.empty() || !editableText_.empty();
  case RecordingState::Kind::error:
    return false;
  }
  return false;
}

void FullScreenRecordingFlow::retryTranscription() {
  if (!canRetryTranscription())
    return;
  RecordingResult recording = std::move(*keptRecording_);
  // Moving out of an optional does not empty it, so it is reset by hand. This has to precede
  // transcribe(), as a new failure fills it again.
  keptRecording_.reset();
  transcribe(std::move(recording));
}

bool FullScreenRecordingFlow::canRetryTranscription() const {
  return keptRecording_.has_value() && recordingState_.is(RecordingState::Kind::error);
}

// Tells whether closing now would lose something worth asking about. Takes shorter than
// minimumKeptSeconds do not count, and neither does text made of blanks alone: an editor holding "
// \n" gives false.
bool FullScreenRecordingFlow::closeDiscardsRecording() const {
  if (canRetryTranscription())
    return true;
  auto said = [](const std::string& s) {
    return s.find_first_not_of(" \t\r\n") != std::string::npos;
  };
  switch (recordingState_.kind) {
  case RecordingState::Kind::recording:
    return env_.recorder->recordingTime() >= minimumKeptSeconds;
  case RecordingState::Kind::processing:
    // The recorder has already stopped in this state, so the duration noted at the stop is used
    // and not the recorder's own.
    return pendingAudioData_ && !pendingAudioData_->empty() &&
           pendingAudioDuration_.value_or(0) >= minimumKeptSeconds;
  case RecordingState::Kind::done:
    return said(editableText_) || said(editableTitle_);
  case RecordingState::Kind::starting: // nothing is recorded before the recorder runs
  case RecordingState::Kind::error:
    return false;
  }
  return false;
}

// Concerns the take whose transcription failed, held in keptRecording_ for another try. The folder
// on disk is separate and goes through releaseKept().
void FullScreenRecordingFlow::dropKeptRecording() {
  if (!keptRecording_)
    return;
  env_.recorder->deleteRecordingFile(keptRecording_->fileURL);
  keptRecording_.reset();
}

void FullScreenRecordingFlow::applyTranscription(const TranscriptionResult& result) {
  // The enhanced text is what gets copied when there is one, matching what the editor will show.
  const std::string text = result.enhancedText.value_or(result.transcript);
  if (isAutoCopyEnabled(env_.settings)) {
    env_.pasteboard.setString(text);
    showCopied();
  }
  setState(RecordingState::done(result.transcript, result.enhancedText, result.title));
  // The search reads the words as spoken, not the enhanced text.
  if (env_.settings.boolValue("calendarPluginEnabled"))
    extractCalendarEvents(result.transcript);
}

// Gives the wording shown to the user, while errorText() gives the one for the log. The error is
// rethrown because an exception_ptr reveals its type only in a catch clause; it must not be null.
std::string FullScreenRecordingFlow::describeError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const NetworkError& e) {
    switch (e.kind) {
    case NetworkError::Kind::unauthorized:
      return "Please log in to continue recording.";
    case NetworkError::Kind::noInternet:
      return "No internet connection. Please check your network and try again.";
    case NetworkError::Kind::decodingError:
      return "Couldn't process the server response. Please try again.";
    default:
      return e.description();
    }
  } catch (...) {
    return "Something went wrong. Please try again.";
  }
}

// Closing

void FullScreenRecordingFlow::cancelAndDismiss() {
  env_.recorder->cancelRecording();
  env_.transcriber->stopLivePreview();
  dropKeptRecording();
  releaseKept();
  pendingAudioData_.reset();
  pendingAudioDuration_.reset();
  changed();
  // Called last, after all cleaning up, so nothing here touches the flow once its owner has been
  // told.
  if (onDismiss_)
    onDismiss_();
}

void FullScreenRecordingFlow::dismissFromBackdrop() {
  // In the done state the recorder has finished its work, so there is nothing to cancel.
  if (recordingState_.is(RecordingState::Kind::done))
    return closeFromDoneFace();
  cancelAndDismiss();
}

void FullScreenRecordingFlow::closeFromErrorFace() {
  dropKeptRecording();
  releaseKept();
  if (onDismiss_)
    onDismiss_();
}

void FullScreenRecordingFlow::closeFromDoneFace() {
  releaseKept(); // closed without Save: discarded
  if (onDismiss_)
    onDismiss_();
}

// The done face's editing

void FullScreenRecordingFlow::loadEditableText(const std::string& transcript,
                                               const std::optional<std::string>& enhanced,
                                               const std::optional<std::string>& title) {
  // The enhanced text comes first here too, and a missing title leaves the field empty; save()
  // then makes one from the words.
  editableText_ = enhanced.value_or(transcript);
  editableTitle_ = title.value_or("");
}

void FullScreenRecordingFlow::toggleOriginalTranscript() {
  showOriginalTranscript_ = !showOriginalTranscript_;
  const RecordingState& s = recordingState_;
  // The editor is refilled from the state, so changes typed into it are replaced at each toggle.
  // Without an enhanced text both sides show the transcript.
  editableText_ = showOriginalTranscript_ ? s.transcript : s.enhanced.value_or(s.transcript);
  changed();
}

void FullScreenRecordingFlow::wrapText(const std::string& marker) {
  editableText_ = RecordingTextFormat::wrapText(editableText_, marker);
  changed();
}

void FullScreenRecordingFlow::applyFormat(FormatAction action) {
  editableText_ = RecordingTextFormat::apply(action, editableText_);
  changed();
}

void FullScreenRecordingFlow::copyText() {
  env_.pasteboard.setString(editableText_);
  showCopied();
}

void FullScreenRecordingFlow::showCopied() {
  copiedToClipboard_ = true;
  changed();
  // Each copy schedules its own reset: a second copy does not lengthen the first one's.
  env_.main.postAfter(seconds(copiedSeconds), life_.bind([](FullScreenRecordingFlow& f) {
    f.copiedToClipboard_ = false;
    f.changed();
  }));
}

// Re-formatting

void FullScreenRecordingFlow::customise() {
  if (reformatter_)
    reformatter_->customise();
}

void FullScreenRecordingFlow::dismissCustomiseSheet() {
  if (reformatter_)
    reformatter_->dismissCustomiseSheet();
}

bool FullScreenRecordingFlow::showCustomiseSheet() const {
  return reformatter_ && reformatter_->showCustomiseSheet();
}

bool FullScreenRecordingFlow::isEnhancingInline() const {
  return reformatter_ && reformatter_->isEnhancingInline();
}

const std::map<std::string, RecordingReformatter::Prepared>&
FullScreenRecordingFlow::preProcessedResults() const {
  // The method returns a reference, so without a reformatter it needs an empty map that outlives
  // the call.
  static const std::map<std::string, RecordingReformatter::Prepared> none;
  return reformatter_ ? reformatter_->preProcessedResults() : none;
}

void FullScreenRecordingFlow::setEditableText(std::string text) {
  // An editor that writes back the text it was just given sets off no further round of observers.
  if (text == editableText_)
    return;
  editableText_ = std::move(text);
  changed();
}

void FullScreenRecordingFlow::setEditableTitle(std::string title) {
  if (title == editableTitle_)
    return;
  editableTitle_ = std::move(title);
  changed();
}

void FullScreenRecordingFlow::setShowCalendarSheet(bool shown) {
  if (shown == showCalendarSheet_)
    return;
  showCalendarSheet_ = shown;
  changed();
}

// Calendar events

bool FullScreenRecordingFlow::calendarEnabled() const {
  return env_.settings.boolValue("calendarPluginEnabled");
}

void FullScreenRecordingFlow::calendarAction() {
  // Events already found open the sheet directly, with no second search.
  if (!detectedEvents_.empty())
    return setShowCalendarSheet(true);
  if (isExtractingEvents_ || !recordingState_.is(RecordingState::Kind::done))
    return;
  // This sets isExtractingEvents_ before it returns and only queues the search, so the line after
  // it marks the request before an answer is handled.
  extractCalendarEvents(recordingState_.transcript);
  // Asked for by the user: a failure of this search is shown, not only logged.
  eventsAskedFor_ = isExtractingEvents_;
}

void FullScreenRecordingFlow::extractCalendarEvents(const std::string& text) {
  // One search at a time: the flag is cleared by the answer in searchEvents() or by a refusal of
  // access below.
  if (isExtractingEvents_)
    return;
  isExtractingEvents_ = true;
  changed();
  onMain([text](FullScreenRecordingFlow& f) {
    if (f.env_.calendar->hasFullAccess())
      return f.searchEvents(text);
    f.env_.calendar->requestAccess([weak = f.life_.weak(), text](bool granted) {
      auto self = weak.lock();
      if (!self)
        return;
      FullScreenRecordingFlow& flow = *self;
      // The answer about access is handled back on the main executor, like the rest of the flow's
      // state.
      flow.onMain([granted, text](FullScreenRecordingFlow& f) {
        if (granted)
          return f.searchEvents(text);
        // No search follows a refusal, so the flag has to be cleared here; otherwise later
        // searches would be turned away.
        f.isExtractingEvents_ = false;
        if (std::exchange(f.eventsAskedFor_, false))
          f.actionFailure_ = ActionFailure{
              "Calendar search failed",
              "Orvindle cannot reach your desktop's calendars, so it cannot look for events."};
        f.changed();
      });
    });
  });
}

void FullScreenRecordingFlow::searchEvents(const std::string& text) {
  auto weak = life_.weak();
  // Taken as a reference of its own because the answer may come after the flow is gone and env_
  // with it. The executor therefore has to outlive the request. The weak handle is locked only
  // inside the posted work, so the flow is used on the main executor alone.
  Executor& main = env_.main;
  env_.calendar->extractEvents(text, [weak, &main](auto outcome) {
    main.post([weak, outcome] {
      auto self = weak.lock();
      if (!self)
        return;
      FullScreenRecordingFlow& f = *self;
      f.isExtractingEvents_ = false;
      // Read and cleared in one step, so a later automatic search does not inherit the user's
      // request.
      const bool asked = std::exchange(f.eventsAskedFor_, false);
      if (!outcome.ok()) {
        f.log("Calendar extraction failed: " + errorText(outcome.error()));
        if (asked)
          f.actionFailure_ = ActionFailure{"Calendar search failed", errorText(outcome.error())};
      } else if (!outcome.value().empty()) {
        // An empty answer leaves detectedEvents_ alone; if it is still empty, calendarAction()
        // searches again.
        f.detectedEvents_ = outcome.value();
      }
      f.changed();
    });
  });
}

// Saving

void FullScreenRecordingFlow::save() {
  if (!recordingState_.is(RecordingState::Kind::done))
    return;
  // A title of blanks alone counts as none and is replaced by one made from the words.
  const bool untitled = editableTitle_.find_first_not_of(" \t\r\n") == std::string::npos;
  // A recording in which nothing was heard can still have typed text, which then supplies the
  // title.
  const std::string& words =
      recordingState_.transcript.empty() ? editableText_ : recordingState_.transcript;
  saveNote(recordingState_.transcript, untitled ? defaultTitle(words) : editableTitle_,
           editableText_);
}

// Takes up to six words and joins them with single spaces: "Order  more paper for the office
// printer" becomes "Order more paper for the office". A text with no words gives an empty title.
std::string FullScreenRecordingFlow::defaultTitle(const std::string& text) {
  std::istringstream words(text);
  std::string word, title;
  for (int i = 0; i < 6 && words >> word; ++i)
    title += (title.empty() ? "" : " ") + word;
  return title;
}

void FullScreenRecordingFlow::saveNote(const std::string& transcript, const std::string& title,
                                       const std::string& text) {
  CreateNoteRequest body;
  body.transcript = transcript;
  body.title = title;
  body.enhancedText = text;
  body.workflowType = std::string(rawValue(pocketType_));
  body.platform = "linux";
  // The noted duration goes first; the recorder's own time serves only when none was noted.
  body.durationSeconds = pendingAudioDuration_.value_or(env_.recorder->recordingTime());
  // Copied with the request, so the answer is matched with the source of this note even if another
  // recording has begun.
  std::optional<NoteSourceContext> source = recordingSource_;
  auto weak = life_.weak();
  Executor& main = env_.main;
  // Without a session token, or with an address that is not allowed, nothing is sent.
  env_.api.post<NoteResponse>("/api/notes", body,
                              [weak, &main, source](Outcome<NoteResponse> outcome) {
                                main.post([weak, source, outcome] {
                                  auto self = weak.lock();
                                  if (!self)
                                    return;
                                  FullScreenRecordingFlow& f = *self;
                                  if (!outcome.ok()) {
                                    f.log("Failed to save note: " + errorText(outcome.error()));
                                    // The screen stays with its text, title and audio; Save can be
                                    // pressed again.
                                    f.saveFailure_ = APIClient::describe(outcome.error());
                                    return f.changed();
                                  }
                                  f.finishSave(outcome.value().note, source);
                                });
                              });
}

void FullScreenRecordingFlow::finishSave(Note note, std::optional<NoteSourceContext> source) {
  // Set before the callbacks below, so holdsUnsavedRecording() already gives false when they run.
  saved_ = true;
  releaseKept(); // saved: the audio goes on in memory to the notes cache
  if (source)
    env_.cache.saveNoteSource(*source, note.id, note.userId);
  note = note.applyingSourceContext(source);
  auto user = env_.signedInUser ? env_.signedInUser() : std::nullopt;
  // With no audio or no signed-in user there is nothing to cache, and the note is reported at
  // once.
  if (!pendingAudioData_ || !user) {
    if (onSaveNote_)
      onSaveNote_(note);
    return;
  }
  std::string bytes(pendingAudioData_->begin(), pendingAudioData_->end());
  auto weak = life_.weak();
  Executor& main = env_.main;
  // The note is reported after the cache has answered, and the result is ignored: the note is
  // already on the server, so a failed audio copy does not hold it back.
  env_.cache.saveAudio(std::move(bytes), note.id, user->id, [weak, &main, note](bool) {
    main.post([weak, note] {
      if (auto self = weak.lock(); self && self->onSaveNote_)
        self->onSaveNote_(note);
    });
  });
}

void FullScreenRecordingFlow::dismissActionFailure() {
  if (!actionFailure_)
    return;
  actionFailure_.reset();
  changed();
}

void FullScreenRecordingFlow::dismissSaveFailure() {
  if (!saveFailure_)
    return;
  saveFailure_.reset();
  changed();
}

} // namespace orv
