/*
 * Three scripted fakes keep the callbacks the flow hands them, and a test fires them later, so a
 * start, a stop, a transcription or an event search ends at the moment the test picks. The fixture
 * joins the fakes to the real client, cache and settings, and gathers what the flow reports in
 * `log`, `dismissed` and `saved`. `flow` is null until makeFlow is called. After that a test
 * alternates calls on the flow, answers from the fakes, and clock.runPending or settle, which let
 * queued work run.
 */
#pragma once

// The full-screen recording's flow on a manual clock with a scripted recorder, transcriber and
// calendar, a real backend client against a recording HTTP server on 127.0.0.1, a real notes
// cache in a folder of the test's own and an in-memory pasteboard. Tests only.

#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/notes/NotesCacheManager.h"
#include "app/notes/recording/FullScreenRecordingFlow.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "platform/paste/ScriptedPasteboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace orv::test {

using Flow = FullScreenRecordingFlow;
using Kind = RecordingState::Kind;

class ScriptedFlowRecorder final : public Flow::Recorder {
public:
  void startRecording(std::function<void(std::optional<std::string>)> done) override {
    calls.push_back("start");
    // Only stored, so the start stays unanswered until answerStart. A second start before that
    // would replace this callback, and the first would never run.
    pendingStart = std::move(done);
  }
  void stopRecording(std::function<void(std::optional<Flow::RecordingResult>)> done) override {
    calls.push_back("stop");
    pendingStop = std::move(done);
  }
  void cancelRecording() override { calls.push_back("cancel"); }
  void deleteRecordingFile(const std::filesystem::path& file) override {
    // Nothing is removed from disk. Only the file name is logged, so the entry reads "delete
    // take-1.m4a" whatever the folder.
    calls.push_back("delete " + file.filename().string());
  }
  double recordingTime() const override { return time; }
  float audioLevel() const override { return level; }
  bool microphonePermission() const override { return permission; }
  int subscribeMaxDuration(std::function<void()> reached) override {
    // The callback is stored under the same number that is returned: the first subscriber gets 1
    // and `next` becomes 2. Numbers are not reused after an unsubscribe, so an old token can't
    // remove a later subscriber.
    maxDuration[next] = std::move(reached);
    return next++;
  }
  void unsubscribeMaxDuration(int token) override { maxDuration.erase(token); }
  void recordNextInto(const std::filesystem::path& file) override { into = file; }
  void observeWriteFailure(std::function<void(const std::string&)> failed) override {
    writeFailed = std::move(failed);
  }

  // The recorder reaches 1,800 s.
  void reachMaxDuration() {
    // Calls go through a copy because a subscriber may unsubscribe while it runs, and erasing its
    // entry from the map being walked would invalidate the loop's iterator.
    auto subscribers = maxDuration;
    for (auto& [token, reached] : subscribers)
      reached();
  }
  void answerStart(std::optional<std::string> failure = std::nullopt) {
    // A failed ASSERT leaves only this helper. The test is marked as failed, but its next
    // statement still runs.
    ASSERT_TRUE(pendingStart);
    // The slot is emptied before the call, so a callback that starts another recording can store
    // its successor here, and a second answer without a new start fails the assertion above.
    auto done = std::exchange(pendingStart, nullptr);
    done(std::move(failure));
  }
  // An empty `result` is passed on as it is, which lets a test script a stop that yields no
  // recording.
  void answerStop(std::optional<Flow::RecordingResult> result) {
    ASSERT_TRUE(pendingStop);
    auto done = std::exchange(pendingStop, nullptr);
    done(std::move(result));
  }

  std::vector<std::string> calls;
  std::function<void(std::optional<std::string>)> pendingStart;
  std::function<void(std::optional<Flow::RecordingResult>)> pendingStop;
  // Set by hand and independent of the manual clock: advancing the clock does not lengthen the
  // recording.
  double time = 0;
  float level = 0;
  bool permission = true;
  std::map<int, std::function<void()>> maxDuration;
  int next = 1;
  std::optional<std::filesystem::path> into;
  std::function<void(const std::string&)> writeFailed;
};

class ScriptedFlowTranscriber final : public Flow::Transcriber {
public:
  void prepareLiveTranscription() override {
    calls.push_back("prepare");
    // Clears the text of an earlier recording and notifies the observers before
    // prepareLiveTranscription returns.
    setLive("");
  }
  void startLivePreview() override { calls.push_back("preview"); }
  void stopLivePreview() override { calls.push_back("end preview"); }
  void transcribe(const Flow::RecordingResult& recording,
                  std::function<void(Outcome<TranscriptionResult>)> done) override {
    calls.push_back("transcribe " + recording.fileURL.filename().string());
    pending = std::move(done);
  }
  std::string liveTranscript() const override { return live; }
  int observeLiveTranscript(std::function<void()> changed) override {
    observers[next] = std::move(changed);
    return next++;
  }
  void stopObservingLiveTranscript(int token) override { observers.erase(token); }

  void setLive(std::string text) {
    // The text is stored before the observers run, so one that reads liveTranscript() gets the new
    // value.
    live = std::move(text);
    for (auto& [token, changed] : observers)
      changed();
  }
  void answer(Outcome<TranscriptionResult> outcome) {
    ASSERT_TRUE(pending);
    auto done = std::exchange(pending, nullptr);
    done(std::move(outcome));
  }
  // Shorthand for a successful transcription. A failure has to go through the Outcome overload.
  void answer(std::string transcript, std::optional<std::string> enhanced = std::nullopt,
              std::optional<std::string> title = std::nullopt) {
    answer(Outcome<TranscriptionResult>::success(
        {std::move(transcript), std::move(enhanced), std::move(title), std::nullopt, {}}));
  }

  std::vector<std::string> calls;
  std::function<void(Outcome<TranscriptionResult>)> pending;
  std::string live;
  std::map<int, std::function<void()>> observers;
  int next = 1;
};

class ScriptedFlowCalendar final : public Flow::Calendar {
public:
  bool hasFullAccess() const override { return access; }
  void requestAccess(std::function<void(bool)> done) override {
    ++accessRequests;
    // Answered before requestAccess returns, unlike extractEvents, which waits for answer(). A
    // grant leaves `access` as it was, so hasFullAccess changes only when the test sets it.
    done(grants);
  }
  void
  extractEvents(const std::string& text,
                std::function<void(Outcome<std::vector<ExtractedCalendarEvent>>)> done) override {
    searched.push_back(text);
    pending = std::move(done);
  }
  void answer(Outcome<std::vector<ExtractedCalendarEvent>> outcome) {
    ASSERT_TRUE(pending);
    auto done = std::exchange(pending, nullptr);
    done(std::move(outcome));
  }

  bool access = true;
  bool grants = false;
  int accessRequests = 0;
  std::vector<std::string> searched;
  std::function<void(Outcome<std::vector<ExtractedCalendarEvent>>)> pending;
};

class MemoryCacheKey final : public NotesCacheKeyStore {
public:
  ReadResult readKey() override {
    // Until storeKey has been called the store reports notFound, as on a first launch.
    return key ? ReadResult{Status::found, *key} : ReadResult{Status::notFound, {}};
  }
  // The comma expression assigns the key and then yields true, so storing always reports success.
  bool storeKey(const ByteVector& k) override { return key = k, true; }
  std::optional<ByteVector> key;
};

inline ExtractedCalendarEvent sampleEvent(const std::string& title) {
  ExtractedCalendarEvent e;
  // The id is the title, so events that must be told apart need different titles.
  e.id = title;
  e.title = title;
  e.date = "2026-12-18";
  e.startTime = "10:00";
  return e;
}

class RecordingFlowRig : public ::testing::Test {
protected:
  RecordingFlowRig() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orv-recording-flow-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, which is why `pattern` is a mutable
    // string.
    folder = mkdtemp(pattern.data()) ? pattern : std::string();
    settings = std::make_unique<SettingsStore>(std::filesystem::path(folder) / "settings.json");
    // The session token that requests carry as "Bearer tok-123". A test for the case without a
    // session erases it again.
    keychain.save("tok-123", KeychainManager::tokenKey);
    APIClient::Configuration c;
    c.baseURL = server.base(); // ends in "/functions/v1/orvindle-api"
    api = std::make_unique<APIClient>(c, keychain, pool, clock);
    cache = std::make_unique<NotesCacheManager>(std::filesystem::path(folder) / "OrvindleMac",
                                                cacheKey);
    clock.setWallNow(std::chrono::system_clock::now());
  }
  ~RecordingFlowRig() override {
    // The flow was built on *api and *cache, so it goes before them.
    flow.reset();
    api.reset();
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing, as an exception
    // leaving a destructor would end the whole test run.
    std::filesystem::remove_all(folder, ignored);
  }

  // A new flow for a note of `pocket`; `user` is the signed-in user.
  void makeFlow(PocketType pocket = PocketType::note) {
    // The user is handed over as a lambda that reads the member at each call, so a test can sign
    // in or out after the flow exists. Calling makeFlow again replaces the flow, while `log`,
    // `dismissed` and `saved` keep their contents.
    flow = std::make_unique<Flow>(
        Flow::Environment{recorder, transcriber, calendar, *api, *cache, [this] { return user; },
                          pasteboard, *settings, clock, clock, std::string("com.orvindle.mac"),
                          [this](const std::string& line) { log.push_back(line); }},
        pocket, [this] { ++dismissed; }, [this](const Note& note) { saved.push_back(note); });
  }
  Kind kind() const { return flow->recordingState().kind; }

  // Runs the main queue's work, waiting (real time, bounded) for the backend's replies.
  bool settle(const std::function<bool()>& done, double limit = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (true) {
      // Queued work runs before the condition is checked, so a condition that this work fulfils
      // returns without sleeping. The deadline is looked at last, which gives `done` one more
      // check after it has passed.
      clock.runPending();
      if (done())
        return true;
      if (std::chrono::steady_clock::now() > end)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // From the screen's appearance to the done face with `transcript` (and `enhanced`, `title`).
  void recordToDone(std::string transcript, std::optional<std::string> enhanced = std::nullopt,
                    std::optional<std::string> title = std::nullopt) {
    flow->appear();
    // Lets queued work run before the recorder answers, because answerStart fails when no callback
    // is held. The same goes for the stop below.
    clock.runPending();
    recorder->answerStart();
    // Set before the stop, because the saved duration comes from this time: 42 here is sent as
    // 42.0.
    recorder->time = 42;
    flow->stopRecording();
    clock.runPending();
    recorder->answerStop(Flow::RecordingResult{{1, 2, 3, 4}, "take-1.m4a", -12});
    // No runPending is needed in between: the flow asks for the transcription while it handles the
    // stop's answer.
    transcriber->answer(std::move(transcript), std::move(enhanced), std::move(title));
    clock.runPending();
  }

  std::string folder;
  ManualClock clock;
  std::unique_ptr<SettingsStore> settings;
  std::shared_ptr<ScriptedFlowRecorder> recorder = std::make_shared<ScriptedFlowRecorder>();
  std::shared_ptr<ScriptedFlowTranscriber> transcriber =
      std::make_shared<ScriptedFlowTranscriber>();
  std::shared_ptr<ScriptedFlowCalendar> calendar = std::make_shared<ScriptedFlowCalendar>();
  RecordingServer server;
  ScriptedSecretStore secrets;
  // Built from `secrets`, so it must stay declared after it.
  KeychainManager keychain{secrets, "com.orvindle.test"};
  WorkerPool pool{2};
  std::unique_ptr<APIClient> api;
  MemoryCacheKey cacheKey;
  std::unique_ptr<NotesCacheManager> cache;
  ScriptedPasteboard pasteboard;
  // Empty means signed out.
  std::optional<User> user;
  std::vector<std::string> log;
  int dismissed = 0;
  std::vector<Note> saved;
  // Declared last, so it would also be destroyed first, ahead of the members it was built from.
  std::unique_ptr<Flow> flow;
};

} // namespace orv::test
