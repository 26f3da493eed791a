// A whole full-screen recording on a desktop of the test's own: a private X server, a private
// PulseAudio server whose microphone plays espeak-ng speech, pocketsphinx on the phrase grammar,
// the real recorder and transcription manager, and an orvindle-server child. The phrase is
// recorded and stopped on the screen, its text appears in the editor, Save creates the note on
// the server, and the note's audio plays back from the encrypted notes cache.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/dictation/take/TranscriptionManager.h"
#include "app/dictation/take/tests/SpokenTakeRig.h"
#include "app/integrations/CalendarService.h"
#include "app/notes/NoteAudioPlaybackController.h"
#include "app/notes/NotesCacheManager.h"
#include "app/notes/SecretStoreCacheKey.h"
#include "app/notes/recording/AudioRecorderFlowRecorder.h"
#include "app/notes/recording/FullScreenRecordingFlow.h"
#include "app/notes/recording/ManagerFlowTranscriber.h"
#include "app/notes/recording/views/FinishedRecordingEditor.h"
#include "app/notes/recording/views/FullScreenRecordingView.h"
#include "app/notes/recording/views/RecordingActionButton.h"
#include "app/testkit/XvfbSession.h"
#include "platform/audio/PulseAudioPlayer.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "platform/paste/QtPasteboard.h"
#include "server/tests/ServerProcess.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPlainTextEdit>

namespace orv {
namespace {

using json = nlohmann::json;
using Steady = std::chrono::steady_clock;
// The raw HTTP calls and the APIClient's base URL share this prefix, so what the test checks
// directly is what the app wrote.
const std::string kBase = "/functions/v1/orvindle-api";

// No calendar on this desktop: the setting that would ask for one is off.
class NoCalendar final : public FullScreenRecordingFlow::Calendar {
public:
  // Access is refused on both paths, and requestAccess answers before it returns. extractEvents
  // fails the test and never calls its callback, so a flow that searched anyway would show up at
  // once.
  bool hasFullAccess() const override { return false; }
  void requestAccess(std::function<void(bool)> done) override { done(false); }
  void extractEvents(const std::string&,
                     std::function<void(Outcome<std::vector<ExtractedCalendarEvent>>)>) override {
    ADD_FAILURE() << "no calendar search expected";
  }
};

// Member order matters here. The rig comes first because the server's arguments and the cache use
// its folder, and the secret store comes before the two objects that hold it. Members are
// destroyed in reverse, so the rig goes last.
class RecordingDesktopTest : public ::testing::Test {
protected:
  // Runs once, before any fixture object exists, because the widgets need a display to open on.
  static void SetUpTestSuite() { testing::XvfbSession::ensure(); }

  void SetUp() override {
    // The server is started with port 0 and takes a free port, which has to be learned before a
    // client can be made. A failed assertion here skips the test body, but TearDown still runs.
    auto port = server.waitForPort();
    ASSERT_TRUE(port) << server.output();
    http = std::make_unique<httplib::Client>("127.0.0.1", *port);
    // This reply is not examined: if the account was not created, the login below with the same
    // email and password fails the assertion.
    http->Post(kBase + "/api/auth/signup",
               json{{"email", "ann@example.com"},
                    {"password", "Passw0rd"},
                    {"name", "Ann"},
                    {"accepted_terms", true}}
                   .dump(),
               "application/json");
    // The login supplies both the bearer token and the user id. The result is empty when the
    // connection fails, so it is tested before its status is read.
    auto login = http->Post(kBase + "/api/auth/login",
                            json{{"email", "ann@example.com"}, {"password", "Passw0rd"}}.dump(),
                            "application/json");
    ASSERT_TRUE(login && login->status == 200);
    auto reply = json::parse(login->body);
    token = reply["token"];
    user.id = reply["user"]["id"];
    // APIClient is given the keychain and not the token, so the token is stored there before the
    // client is built.
    keychain.save(token, KeychainManager::tokenKey);
    APIClient::Configuration c;
    c.baseURL = "http://127.0.0.1:" + std::to_string(*port) + kBase;
    api = std::make_unique<APIClient>(c, keychain, rig.pool, rig.clock);
    cache = std::make_unique<NotesCacheManager>(rig.folder.path() / "OrvindleMac", cacheKey);
    // The manager is built on parts->environment, so the parts must be made first and must outlive
    // it.
    parts =
        std::make_unique<test::TakeParts>(rig.clock, rig.settings, rig.bench.store.get(),
                                          rig.speech, UnavailableSpeechAnalyzer::shared(), rig.pool,
                                          rig.log, [](DictationSurface) { return nullptr; });
    manager = std::make_unique<TranscriptionManager>(rig.voice, *rig.speechService, *rig.recorder,
                                                     parts->environment);
    // The list of devices is brought up to date before one of them is picked by name.
    rig.devices->refresh();
    rig.devices->select("speech");
  }
  // Users go before what they use: the view refers to the flow, the flow reaches the manager
  // through its transcriber, and the manager works on the parts' environment. Resetting a pointer
  // that SetUp never filled does nothing.
  void TearDown() override {
    view.reset();
    flow.reset();
    manager.reset();
    parts.reset();
  }

  // Runs the manual clock at real speed and the Qt event loop.
  bool pumpUntil(const std::function<bool()>& done, double limit) {
    // The limit is measured on the real clock, so a condition that never comes true still ends the
    // wait.
    const auto deadline = Steady::now() + std::chrono::duration<double>(limit);
    auto last = Steady::now();
    while (!done()) {
      // The condition is tested before the deadline, so one that already holds succeeds even with
      // a limit of zero.
      if (Steady::now() > deadline)
        return false;
      // Event handling is capped at about a millisecond, and the sleep after it leaves time for
      // the other threads and processes.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const auto now = Steady::now();
      // The manual clock moves by the time really spent, not by a fixed step: a turn that took 7
      // ms advances it 7 ms, so a slow machine does not make the timers lag.
      rig.clock.advance(now - last);
      last = now;
    }
    return true;
  }
  // The extra second keeps the limit from striking before the wait is over: for 0.2 s the
  // condition holds at 0.2 and the limit is 1.2.
  void pumpFor(double seconds) {
    const auto end = Steady::now() + std::chrono::duration<double>(seconds);
    pumpUntil([&] { return Steady::now() >= end; }, seconds + 1);
  }
  // Asks the server without going through APIClient or the cache. A failed request gives an empty
  // array, which the caller's count of notes then catches.
  json notesOnServer() {
    auto r = http->Get(kBase + "/api/notes", {{"Authorization", "Bearer " + token}});
    return r && r->status == 200 ? json::parse(r->body)["notes"] : json::array();
  }

  test::SpokenTakeRig rig{"orv-recording-desktop", /*privateClientRuntime=*/false};
  // The database lives in the rig's folder, and the low Argon2 cost keeps signup and login quick.
  test::ServerProcess server{{"--port", "0", "--db", (rig.folder.path() / "db.sqlite3").string(),
                              "--argon2-ops", "1", "--argon2-mem", "8192"},
                             rig.folder.path()};
  // A null sink needs no sound card but still takes in sound at its natural rate, so playback
  // lasts as long as the recording does. The duration check at the end of the test relies on that.
  testing::PrivatePulseServer speakers{{"module-null-sink sink_name=speakers rate=24000"}};
  std::unique_ptr<httplib::Client> http;
  std::string token;
  User user;
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.test"};
  SecretStoreCacheKey cacheKey{secrets, "com.orvindle.test.cache", "notesCacheEncryptionKey"};
  std::unique_ptr<APIClient> api;
  std::unique_ptr<NotesCacheManager> cache;
  std::unique_ptr<test::TakeParts> parts;
  std::unique_ptr<TranscriptionManager> manager;
  QtPasteboard pasteboard;
  std::unique_ptr<FullScreenRecordingFlow> flow;
  std::unique_ptr<FullScreenRecordingView> view;
};

TEST_F(RecordingDesktopTest, ASpokenRecordingIsTranscribedEditedSavedAndPlayedBack) {
  std::vector<Note> saved;
  int dismissed = 0;
  // The flow gets the rig's manual clock, so its timers move only while the test pumps. The user
  // is read through a callback each time it is asked for.
  flow = std::make_unique<FullScreenRecordingFlow>(
      FullScreenRecordingFlow::Environment{
          std::make_shared<AudioRecorderFlowRecorder>(*rig.recorder, [] { return true; }),
          std::make_shared<ManagerFlowTranscriber>(*manager, *rig.speechService),
          std::make_shared<NoCalendar>(),
          *api,
          *cache,
          [this] { return user; },
          pasteboard,
          rig.settings,
          rig.clock,
          rig.clock,
          std::string("com.orvindle.mac"),
          {}},
      PocketType::note, [&] { ++dismissed; }, [&](const Note& n) { saved.push_back(n); });
  view = std::make_unique<FullScreenRecordingView>(
      *flow, FullScreenRecordingView::Environment{rig.clock, rig.clock, rig.settings, nullptr});
  view->resize(1000, 760);
  view->show();
  using Kind = RecordingState::Kind;
  // Nothing in the test presses a start button: it only waits for the recording to begin. Speech
  // is fed after this point, so its first words are not lost.
  ASSERT_TRUE(pumpUntil([&] { return flow->recordingState().is(Kind::recording); }, 10))
      << rig.pulse.log() << flow->recordingState().message;
  EXPECT_EQ(view->currentFace(), view->face(Kind::recording));

  const auto spoken = testing::speak(test::kSpokenSentence, rig.folder.path());
  {
    // Pumping lasts for the length of the speech plus a margin: 48000 samples at 24000 a second
    // would give 2.3 s. The cast to double keeps the fraction that an integer division would drop.
    testing::PacedFeeder feeder(rig.fifo, spoken);
    pumpFor(double(spoken.samples.size()) / spoken.rate + 0.3);
  }
  // A little more time after the feeder is gone lets the end of the sentence reach the recorder
  // before the stop.
  pumpFor(0.2);
  EXPECT_GE(flow->displayedTime(), 1); // the timer counted whole seconds
  view->stopButton()->click();
  ASSERT_TRUE(pumpUntil([&] { return flow->recordingState().is(Kind::done); }, 60))
      << flow->recordingState().message;
  auto& editor = *view->finishedEditor();
  EXPECT_EQ(editor.editor()->toPlainText().toStdString(), test::kSpokenSentence);
  EXPECT_EQ(pasteboard.string(), test::kSpokenSentence); // copied by itself
  ASSERT_TRUE(flow->pendingAudioData());
  ASSERT_TRUE(flow->pendingAudioDuration());
  EXPECT_GE(*flow->pendingAudioDuration(), 1);
  // The transcribed recording's file is gone; its audio lives on in memory until saved.
  std::error_code ec;
  // With an error code, a folder that does not exist gives an empty walk instead of an exception.
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(rig.folder.path() / "Orvindle", ec))
    EXPECT_NE(entry.path().extension(), ".m4a") << entry.path();

  // The bold marks make the edited text differ from the spoken one, so the checks below can tell
  // that the edit went to enhanced_text and left transcript as it was.
  editor.editor()->setPlainText(QString("**") + test::kSpokenSentence + "**");
  editor.saveButton()->click();
  ASSERT_TRUE(pumpUntil([&] { return !saved.empty(); }, 20));
  EXPECT_EQ(dismissed, 0);
  // Asked once, without waiting: by the time the saved callback runs, the note must already be on
  // the server, and exactly once.
  const json notes = notesOnServer();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]["transcript"], test::kSpokenSentence);
  EXPECT_EQ(notes[0]["enhanced_text"], std::string("**") + test::kSpokenSentence + "**");
  EXPECT_EQ(notes[0]["id"], saved[0].id);
  EXPECT_EQ(saved[0].sourceApp, "Orvindle");
  ASSERT_TRUE(cache->hasAudio(saved[0].id, user.id));

  // The sealed recording plays from the cache on a speaker of the test's own.
  PulseAudioPlayerFactory players(speakers.address());
  // The controller fetches sound only through this callback, which reads the cache, so a
  // successful playback shows that the stored audio can be opened again.
  NoteAudioPlaybackController player(
      [&](int64_t noteId, int64_t userId, NoteAudioPlaybackController::AudioReply reply) {
        cache->loadAudio(noteId, userId, std::move(reply));
      },
      players, rig.clock);
  player.toggle(saved[0].id, user.id);
  ASSERT_TRUE(pumpUntil([&] { return player.isPlaying.get(); }, 10));
  // Timed from the moment playing is seen until the active note clears. More than a second shows
  // that sound really ran, and the last check rules out an ending by error.
  const auto started = Steady::now();
  ASSERT_TRUE(pumpUntil([&] { return !player.activeNoteId.get(); }, 20));
  EXPECT_GT(std::chrono::duration<double>(Steady::now() - started).count(), 1.0);
  EXPECT_FALSE(player.playbackErrorNoteId.get());
}

} // namespace
} // namespace orv
