// A whole take on a desktop of the test's own: a private X server with the accessibility bus,
// a private PulseAudio server whose microphone plays espeak-ng speech, pocketsphinx on the
// phrase grammar, and an orvindle-server child. The take is recorded and transcribed by the real
// recorder and transcription manager, pasted into a Qt field window (Ctrl+V) or an xterm
// (Ctrl+Shift+V) by the real delivery, and saved as a note on the server; a styled delivery is
// taken back with Control-Option-Z typed through XTest and seen by the real key monitor.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/dictation/capture/AudioRecorderService.h"
#include "app/dictation/panel/AudioRecorderTakeRecorder.h"
#include "app/dictation/panel/AutoPasteService.h"
#include "app/dictation/panel/FocusedField.h"
#include "app/dictation/panel/HeadlessTakePanel.h"
#include "app/dictation/panel/ManagerTakeTranscriber.h"
#include "app/dictation/panel/PasteDelivery.h"
#include "app/dictation/panel/RecordingTakeNudges.h"
#include "app/dictation/panel/ScriptedTakeAlerts.h"
#include "app/dictation/panel/TakeNoteSaver.h"
#include "app/dictation/take/TranscriptionManager.h"
#include "app/dictation/take/tests/TakeTestSupport.h"
#include "app/dictation/testing/SpeechTestAudio.h"
#include "app/dictation/transcription/UnavailableVoiceService.h"
#include "app/dictation/transcription/tests/WhisperStoreTestSupport.h"
#include "app/notes/SecretStoreCacheKey.h"
#include "app/shell/views/tests/XvfbSession.h"
#include "base/TimeZoneName.h"
#include "base/WorkerPool.h"
#include "platform/accessibility/AtspiAccessibility.h"
#include "platform/audio/PulseAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/hotkeys/X11KeyMonitor.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "platform/paste/QtPasteboard.h"
#include "platform/paste/XTestPasteKeys.h"
#include "platform/speech/PocketSphinxSpeechSystem.h"
#include "platform/workspace/ScriptedWorkspace.h"
#include "server/tests/ServerProcess.h"

#include <QCoreApplication>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <fstream>
#include <sys/prctl.h>
#include <sys/stat.h>

namespace orv {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Steady = std::chrono::steady_clock;
const std::string kBase = "/functions/v1/orvindle-api";

// A child process whose standard output is read line by line without blocking.
class Child {
public:
  explicit Child(std::vector<std::string> argv) {
    int out[2], in[2];
    if (::pipe(out) != 0 || ::pipe(in) != 0)
      return;
    std::vector<char*> args;
    for (auto& a : argv)
      args.push_back(a.data());
    args.push_back(nullptr);
    pid = ::fork();
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(in[1]);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(in[0]);
    output = out[0];
    input = in[1];
    ::fcntl(output, F_SETFL, O_NONBLOCK);
  }
  ~Child() {
    ::close(output);
    ::close(input);
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }
  bool printed(const std::string& line) {
    char buffer[512];
    ssize_t n;
    while ((n = ::read(output, buffer, sizeof buffer)) > 0)
      pending.append(buffer, size_t(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      lines.push_back(pending.substr(0, end));
      pending.erase(0, end + 1);
    }
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  pid_t pid = -1;
  int output = -1, input = -1;
  std::string pending;
  std::vector<std::string> lines;
};

class DesktopTakeTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing::XvfbSession::withAccessibilityBus();
    testing::XvfbSession::ensure();
  }

  void SetUp() override {
    settings.set("micPermissionGranted", true);
    audio = std::make_unique<PulseAudioSystem>(pulse.address());
    devices = std::make_unique<AudioInputDeviceManager>(*audio, settings, clock);
    recorder = std::make_unique<AudioRecorderService>(AudioRecorderService::Environment{
        *devices, settings, clock, clock, player, folder.path() / "Orvindle"});
    speechService =
        std::make_unique<SpeechRecognitionService>(SpeechLocale{"en_US"}, speech, clock);
    parts = std::make_unique<test::TakeParts>(clock, settings, bench.store.get(), speech,
                                              UnavailableSpeechAnalyzer::shared(), pool, log,
                                              [](DictationSurface) { return nullptr; });
    manager = std::make_unique<TranscriptionManager>(voice, *speechService, *recorder,
                                                     parts->environment);
    takeRecorder = std::make_unique<AudioRecorderTakeRecorder>(*recorder);
    transcriber = std::make_unique<ManagerTakeTranscriber>(*manager, *speechService);
    clock.setWallNow(std::chrono::system_clock::now());
    devices->refresh();
    devices->select("speech");
    signIn();
  }
  void TearDown() override {
    controller.reset();
    transcriber.reset();
    takeRecorder.reset();
    manager.reset();
    parts.reset();
    speechService.reset();
    recorder.reset();
    devices.reset();
    audio.reset();
  }

  // A user on the server; its token in the client's secret store, its id as the current user.
  void signIn() {
    auto port = server.waitForPort();
    ASSERT_TRUE(port) << server.output();
    http = std::make_unique<httplib::Client>("127.0.0.1", *port);
    http->Post(kBase + "/api/auth/signup",
               json{{"email", "ann@example.com"},
                    {"password", "Passw0rd"},
                    {"name", "Ann"},
                    {"accepted_terms", true}}
                   .dump(),
               "application/json");
    auto login = http->Post(kBase + "/api/auth/login",
                            json{{"email", "ann@example.com"}, {"password", "Passw0rd"}}.dump(),
                            "application/json");
    ASSERT_TRUE(login && login->status == 200);
    auto reply = json::parse(login->body);
    token = reply["token"];
    userId = reply["user"]["id"];
    keychain.save(token, KeychainManager::tokenKey);
    settings.set("currentUserId", userId);
    APIClient::Configuration c;
    c.baseURL = "http://127.0.0.1:" + std::to_string(*port) + kBase;
    client = std::make_unique<APIClient>(c, keychain, pool, clock);
    cache = std::make_unique<NotesCacheManager>(folder.path() / "OrvindleMac", cacheKey);
    notes = std::make_unique<TakeNoteSaver>(
        TakeNoteSaver::Environment{*client, *cache, notifications, alerts, clock});
    notifications.addObserver(notesDidChange, [this](const Notification&) { ++noteChanges; });
  }

  // Runs the manual clock at real speed and the Qt event loop (which serves the clipboard).
  bool pumpUntil(const std::function<bool()>& done, double limit) {
    const auto deadline = Steady::now() + std::chrono::duration<double>(limit);
    auto last = Steady::now();
    while (!done()) {
      if (Steady::now() > deadline)
        return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      const auto now = Steady::now();
      clock.advance(now - last);
      last = now;
    }
    return true;
  }
  void pumpFor(double seconds) {
    const auto end = Steady::now() + std::chrono::duration<double>(seconds);
    pumpUntil([&] { return Steady::now() >= end; }, seconds + 1);
  }

  void makeController(Workspace::Application front) {
    workspace.setFrontmost(front);
    controller = std::make_shared<FloatingPanelController>(FloatingPanelController::Environment{
        clock, settings, player, *takeRecorder, *transcriber, panel, delivery,
        [this] { return NoteSourceContext::frontmostApplication(workspace); }, nullptr, &clock,
        &nudges, nullptr, notes.get(), &log, nullptr});
  }

  // Holds a take while the sentence is spoken into the microphone, then lets go.
  void speakTake(bool matched = false) {
    auto spoken = testing::speak(test::kSpokenSentence, folder.path());
    controller->showPanel(FloatingPanelMode::quick, matched);
    ASSERT_TRUE(pumpUntil([&] { return controller->isRecordingActive(); }, 10)) << pulse.log();
    {
      testing::PacedFeeder feeder(fifo, spoken);
      pumpFor(double(spoken.samples.size()) / spoken.rate + 0.2);
    }
    pumpFor(0.2);
    controller->stopRecording(true);
  }

  json notesOnServer() {
    auto r = http->Get(kBase + "/api/notes", {{"Authorization", "Bearer " + token}});
    return r && r->status == 200 ? json::parse(r->body)["notes"] : json::array();
  }

  test::StoreBench bench{/*realWorker=*/true};
  ManualClock& clock = bench.clock;
  SettingsStore& settings = bench.settings;
  testing::TempFolder folder{"orv-desktop-take"};
  testing::TempFolder fifoFolder{"orv-desktop-take-fifo"};
  fs::path fifo = fifoFolder.path() / "speech.fifo";
  testing::PrivatePulseServer pulse{
      {"module-null-source source_name=quiet_mic rate=48000 channels=2",
       "module-pipe-source source_name=speech rate=22050 channels=1 format=s16le file=" +
           fifo.string()}};
  DictationSoundPlayer player;
  WorkerPool pool{2};
  PocketSphinxSpeechSystem speech{
      PocketSphinxParameters{"/usr/share/pocketsphinx/model", test::kPhraseGrammar}};
  TraceLog log{[this] { return std::optional<fs::path>(folder.path() / "cmdfn-trace.log"); },
               std::shared_ptr<Executor>(&clock, [](Executor*) {}), clock};
  UnavailableVoiceService voice;
  std::unique_ptr<PulseAudioSystem> audio;
  std::unique_ptr<AudioInputDeviceManager> devices;
  std::unique_ptr<AudioRecorderService> recorder;
  std::unique_ptr<SpeechRecognitionService> speechService;
  std::unique_ptr<test::TakeParts> parts;
  std::unique_ptr<TranscriptionManager> manager;

  test::ServerProcess server{{"--port", "0", "--db", (folder.path() / "db.sqlite3").string(),
                              "--argon2-ops", "1", "--argon2-mem", "8192"},
                             folder.path()};
  std::unique_ptr<httplib::Client> http;
  std::string token;
  int64_t userId = 0;
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.test"};
  SecretStoreCacheKey cacheKey{secrets, "com.orvindle.test.cache", "notesCacheEncryptionKey"};
  std::unique_ptr<APIClient> client;
  std::unique_ptr<NotesCacheManager> cache;
  NotificationCenter notifications{clock};
  ScriptedTakeAlerts alerts;
  std::unique_ptr<TakeNoteSaver> notes;
  std::atomic<int> noteChanges{0};

  ScriptedWorkspace workspace;
  AtspiAccessibility accessibility{{[this] {
    auto front = workspace.frontmostApplication();
    return front ? front->processIdentifier : 0;
  }}};
  QtPasteboard pasteboard;
  XTestPasteKeys keys;
  RecordingTakeNudges nudges;
  AutoPasteService autoPaste{
      {settings, accessibility, keys, workspace, nudges, alerts, clock, pool}};
  PasteDelivery delivery{pasteboard, autoPaste, accessibility};
  std::unique_ptr<AudioRecorderTakeRecorder> takeRecorder;
  std::unique_ptr<ManagerTakeTranscriber> transcriber;
  HeadlessTakePanel panel;
  std::shared_ptr<FloatingPanelController> controller;
};

TEST_F(DesktopTakeTest, ASpokenTakeIsPastedIntoTheFieldAndSavedAsANote) {
  Child window(
      {(testing::buildFolder() / "app/dictation/panel/views/orv_field_window").string(), "Note: "});
  ASSERT_TRUE(pumpUntil([&] { return window.printed("ready"); }, 10));
  accessibility.requestTrust();
  ASSERT_TRUE(pumpUntil([&] { return accessibility.isTrusted(); }, 10));
  makeController({"Field window", "orv_field_window", window.pid, false});
  speakTake();
  const std::string expected = std::string("text:Note: ") + test::kSpokenSentence;
  ASSERT_TRUE(pumpUntil([&] { return window.printed(expected); }, 60))
      << (window.lines.empty() ? "no text" : window.lines.back());
  EXPECT_EQ(controller->state(), FloatingPanelState::done);
  ASSERT_TRUE(pumpUntil([&] { return noteChanges > 0; }, 20));
  const json saved = notesOnServer();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]["transcript"], test::kSpokenSentence);
  EXPECT_EQ(saved[0]["title"], test::kSpokenSentence); // its six words
  EXPECT_EQ(saved[0]["platform"], "macos");
  // The zone is kept by the server but not sent back: read it from its database.
  std::string zone;
  testing::runCommand("sqlite3 '" + (folder.path() / "db.sqlite3").string() +
                          "' 'SELECT timezone FROM notes'",
                      &zone);
  EXPECT_EQ(zone, TimeZoneName::current() + "\n");
  EXPECT_TRUE(alerts.shown().empty());
  for (const fs::path& p : {cache->sourcesFileURL(userId), cache->audioDirectory(userId)}) {
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
    EXPECT_EQ(st.st_mode & 077, 0u) << p; // owner only
  }
}

TEST_F(DesktopTakeTest, ATerminalGetsTheTextWithCtrlShiftV) {
  const fs::path out = folder.path() / "typed.txt";
  // The terminal pastes the CLIPBOARD on Ctrl+Shift+V, as desktop terminals do.
  Child xterm({"xterm", "-geometry", "80x10+0+0", "-xrm",
               "XTerm*VT100.translations: #override Ctrl Shift <Key>V: "
               "insert-selection(CLIPBOARD)",
               "-e", "sh", "-c", "stty -icanon -echo; cat > '" + out.string() + "'"});
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  pumpFor(1.5);
  XTestFakeMotionEvent(d, -1, 100, 60, 0); // no window manager: the focus follows the pointer
  XSync(d, False);
  accessibility.requestTrust();
  ASSERT_TRUE(pumpUntil([&] { return accessibility.isTrusted(); }, 10));
  makeController({"XTerm", "debian-xterm", xterm.pid, true});
  speakTake();
  auto typed = [&] {
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_TRUE(pumpUntil([&] { return typed() == test::kSpokenSentence; }, 60)) << typed();
  XCloseDisplay(d);
}

TEST_F(DesktopTakeTest, AStyledDeliveryIsTakenBackWithControlOptionZ) {
  Child window({(testing::buildFolder() / "app/dictation/panel/views/orv_field_window").string(),
                "Dear Sam, "});
  ASSERT_TRUE(pumpUntil([&] { return window.printed("ready"); }, 10));
  accessibility.requestTrust();
  ASSERT_TRUE(pumpUntil([&] { return accessibility.isTrusted(); }, 10));
  makeController({"Field window", "orv_field_window", window.pid, false});
  // The real key monitor sees the undo keys the user types into the other window.
  X11KeyMonitor monitor(clock, {});
  KeyMonitor::Handlers handlers;
  handlers.onKeyDown = [this](const KeyEvent& e) {
    if (controller)
      controller->handleUndoKey(e);
  };
  ASSERT_TRUE(monitor.start(handlers));
  monitor.setUndoKeysEnabled(true);
  controller->showPanel(FloatingPanelMode::standard, true);
  ASSERT_TRUE(pumpUntil([&] { return controller->isRecordingActive(); }, 10));
  controller->stopRecording(false); // held for review: no hold time-out
  pumpUntil([&] { return controller->state() != FloatingPanelState::processing; }, 20);
  controller->deliver("Styled words.", "raw words", "onDevice", "email");
  ASSERT_TRUE(pumpUntil([&] { return window.printed("text:Dear Sam, Styled words."); }, 20));
  pumpUntil([&] { return controller->deliveredElement() != nullptr; }, 5);
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  auto tap = [&](KeySym key) {
    const ::KeyCode control = XKeysymToKeycode(d, XK_Control_L),
                    alt = XKeysymToKeycode(d, XK_Alt_L);
    XTestFakeKeyEvent(d, control, True, 0);
    XTestFakeKeyEvent(d, alt, True, 0);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, key), True, 0);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, key), False, 0);
    XTestFakeKeyEvent(d, alt, False, 0);
    XTestFakeKeyEvent(d, control, False, 0);
    XSync(d, False);
  };
  tap(XK_z);
  EXPECT_TRUE(pumpUntil([&] { return window.printed("text:Dear Sam, raw words"); }, 10));
  EXPECT_EQ(controller->viewModel.finalTranscript.get(), "Back to what you said");

  // Into a password field: it is never read, so the raw text is left on the clipboard instead.
  (void)!::write(window.input, "password\n", 9);
  ASSERT_TRUE(pumpUntil([&] { return window.printed("focused:password"); }, 5));
  controller->deliver("Styled again.", "raw again", "onDevice", "email");
  pumpFor(0.5);
  tap(XK_z);
  EXPECT_TRUE(pumpUntil(
      [&] { return controller->viewModel.finalTranscript.get() == "Copied. Paste to replace."; },
      10));
  EXPECT_EQ(pasteboard.string(), "raw again");
  EXPECT_FALSE(window.printed("text:Dear Sam, raw again"));
  XCloseDisplay(d);
  monitor.stop();
}

} // namespace
} // namespace orv
