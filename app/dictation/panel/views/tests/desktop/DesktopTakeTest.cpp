// A whole take on a desktop of the test's own: a private X server with the accessibility bus,
// a private PulseAudio server whose microphone plays espeak-ng speech, pocketsphinx on the
// phrase grammar, and an orvindle-server child. The take is recorded and transcribed by the real
// recorder and transcription manager, pasted into a Qt field window (Ctrl+V) or an xterm
// (Ctrl+Shift+V) by the real delivery, and saved as a note on the server; a styled delivery is
// taken back with Control-Option-Z typed through XTest and seen by the real key monitor.
#include "app/dictation/panel/views/tests/desktop/DesktopTake.h"

#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/dictation/hotkeys/HotkeyGestures.h"
#include "app/dictation/panel/FocusedField.h"
#include "app/dictation/panel/TakeNoteSaver.h"
#include "app/notes/SecretStoreCacheKey.h"
#include "app/notices/DictationGateNoticeController.h"
#include "app/notices/views/NoticeCardWindow.h"
#include "base/TimeZoneName.h"
#include "platform/hotkeys/X11KeyMonitor.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "platform/screens/X11Screens.h"
#include "server/tests/ServerProcess.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fstream>
#include <sys/stat.h>

namespace orv {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using test::ChildProcess;
const std::string kBase = "/functions/v1/orvindle-api";

class DesktopTakeTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing::XvfbSession::withAccessibilityBus();
    testing::XvfbSession::ensure();
  }

  // A user on the server; its token in the client's secret store, its id as the current user.
  void SetUp() override {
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
    take.settings.set("currentUserId", userId);
    APIClient::Configuration c;
    c.baseURL = "http://127.0.0.1:" + std::to_string(*port) + kBase;
    client = std::make_unique<APIClient>(c, keychain, take.pool, take.clock);
    cache = std::make_unique<NotesCacheManager>(take.folder.path() / "OrvindleMac", cacheKey);
    outbox = std::make_unique<TakeNoteOutbox>(
        TakeNoteOutbox::Environment{*client, *cache, notifications, take.clock});
    notes = std::make_unique<TakeNoteSaver>(
        TakeNoteSaver::Environment{*outbox, *cache, notifications, take.clock,
                                   [this](const std::string& title, const std::string& detail) {
                                     notices.push_back(title + ": " + detail);
                                   }});
    notifications.addObserver(notesDidChange, [this](const Notification&) { ++noteChanges; });
  }
  void TearDown() override {
    take.controller.reset();
    notes.reset();
    outbox.reset();
  }

  json notesOnServer() {
    auto r = http->Get(kBase + "/api/notes", {{"Authorization", "Bearer " + token}});
    return r && r->status == 200 ? json::parse(r->body)["notes"] : json::array();
  }
  bool pumpUntil(const std::function<bool()>& done, double limit) {
    return take.pumpUntil(done, limit);
  }

  test::DesktopTake take;
  test::ServerProcess server{{"--port", "0", "--db", (take.folder.path() / "db.sqlite3").string(),
                              "--argon2-ops", "1", "--argon2-mem", "8192"},
                             take.folder.path()};
  std::unique_ptr<httplib::Client> http;
  std::string token;
  int64_t userId = 0;
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.test"};
  SecretStoreCacheKey cacheKey{secrets, "com.orvindle.test.cache", "notesCacheEncryptionKey"};
  std::unique_ptr<APIClient> client;
  std::unique_ptr<NotesCacheManager> cache;
  NotificationCenter notifications{take.clock};
  std::unique_ptr<TakeNoteOutbox> outbox;
  std::unique_ptr<TakeNoteSaver> notes;
  std::vector<std::string> notices;
  std::atomic<int> noteChanges{0};
};

TEST_F(DesktopTakeTest, ASpokenTakeIsPastedIntoTheFieldAndSavedAsANote) {
  ChildProcess window(test::fieldWindow("Note: "));
  ASSERT_TRUE(pumpUntil([&] { return window.printed("ready"); }, 10));
  ASSERT_TRUE(take.trusted());
  take.makeController({"Field window", "orv_field_window", window.pid, false}, notes.get());
  // The hot key (Right Ctrl, the Fn key of a keyboard without one) held through the real key
  // monitor and gestures, pressed and let go with XTest.
  take.settings.set("globalHotkeyEnabled", true);
  take.settings.set("currentUserEmailVerified", true);
  HotkeyGestures gestures(
      {take.clock, take.clock, take.settings, notifications, [] { return true; },
       [] { return false; }, [] { return false; }, [this] { return take.recorder().isRecording(); },
       [this] { return std::shared_ptr<DictationTakeController>(take.controller); },
       [](DictationGate) {}, [] {}, [](double) {}});
  X11KeyMonitor monitor(take.clock, {});
  KeyMonitor::Handlers handlers;
  handlers.onFlagsChanged = [&](const KeyEvent& e) { gestures.handleFlagsChanged(e); };
  ASSERT_TRUE(monitor.start(handlers));
  ASSERT_EQ(monitor.fnKeyName(), "Control_R");
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const ::KeyCode fn = XKeysymToKeycode(d, XK_Control_R);
  XTestFakeKeyEvent(d, fn, True, 0);
  XSync(d, False);
  ASSERT_TRUE(pumpUntil([&] { return take.controller->isRecordingActive(); }, 10))
      << take.pulse.log();
  take.play(testing::speak(test::kSpokenSentence, take.folder.path()));
  take.pumpFor(0.2);
  XTestFakeKeyEvent(d, fn, False, 0);
  XSync(d, False);
  XCloseDisplay(d);
  const std::string expected = std::string("text:Note: ") + test::kSpokenSentence;
  ASSERT_TRUE(pumpUntil([&] { return window.printed(expected); }, 60))
      << (window.lines.empty() ? "no text" : window.lines.back());
  EXPECT_EQ(take.controller->state(), FloatingPanelState::done);
  ASSERT_TRUE(pumpUntil([&] { return noteChanges > 0; }, 20));
  const json saved = notesOnServer();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]["transcript"], test::kSpokenSentence);
  EXPECT_EQ(saved[0]["title"], test::kSpokenSentence); // its six words
  EXPECT_EQ(saved[0]["platform"], "linux");
  // The zone is kept by the server but not sent back: read it from its database.
  std::string zone;
  testing::runCommand("sqlite3 '" + (take.folder.path() / "db.sqlite3").string() +
                          "' 'SELECT timezone FROM notes'",
                      &zone);
  EXPECT_EQ(zone, TimeZoneName::current() + "\n");
  EXPECT_TRUE(take.alerts.shown().empty());
  for (const fs::path& p : {cache->sourcesFileURL(userId), cache->audioDirectory(userId)}) {
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
    EXPECT_EQ(st.st_mode & 077, 0u) << p; // owner only
  }
  monitor.stop();
}

// A take while orvindle-server is stopped: the text is pasted, the note's failure is told by the
// notice card the application shows, and the field keeps the keyboard focus (the next key the
// user types lands in it); once the server runs again the note reaches it.
TEST_F(DesktopTakeTest, ATakeWhileTheBackendIsDownKeepsTheFieldsFocusAndItsNote) {
  ChildProcess window(test::fieldWindow("Note: "));
  ASSERT_TRUE(pumpUntil([&] { return window.printed("ready"); }, 10));
  ASSERT_TRUE(take.trusted());
  auto& gate = DictationGateNoticeController::shared();
  gate.configure({{&take.clock, &X11Screens::shared(), [] { return true; },
                   NoticeCardWindow::gateFactory(gate, take.clock, [] { return true; })}});
  notes = std::make_unique<TakeNoteSaver>(TakeNoteSaver::Environment{
      *outbox, *cache, notifications, take.clock,
      [&gate](const std::string& title, const std::string& detail) {
        gate.showNotice(DictationGateNoticeCopy::noteWaits(title, detail));
      }});
  const int port = *server.waitForPort();
  server.stop();
  take.makeController({"Field window", "orv_field_window", window.pid, false}, notes.get());
  ASSERT_TRUE(take.speakTake());
  const std::string pasted = std::string("text:Note: ") + test::kSpokenSentence;
  ASSERT_TRUE(pumpUntil([&] { return window.printed(pasted); }, 60))
      << (window.lines.empty() ? "no text" : window.lines.back());
  ASSERT_TRUE(pumpUntil([&] { return gate.presenter().isVisible(); }, 30));
  EXPECT_EQ(gate.model().copy()->title, "Your dictation could not be saved to Notes");
  EXPECT_EQ(outbox->count(userId), 1u);
  take.pumpFor(0.5); // the card has come in
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const ::KeyCode k = XKeysymToKeycode(d, XK_k);
  XTestFakeKeyEvent(d, k, True, 0);
  XTestFakeKeyEvent(d, k, False, 0);
  XSync(d, False);
  XCloseDisplay(d);
  EXPECT_TRUE(pumpUntil([&] { return window.printed(pasted + "k"); }, 10))
      << "the key did not reach the field: " << (window.lines.empty() ? "" : window.lines.back());
  EXPECT_TRUE(take.alerts.shown().empty());

  test::ServerProcess again({"--port", std::to_string(port), "--db",
                             (take.folder.path() / "db.sqlite3").string(), "--argon2-ops", "1",
                             "--argon2-mem", "8192"},
                            take.folder.path());
  ASSERT_EQ(again.waitForPort(), port) << again.output();
  outbox->send(userId); // as the notes list's next refresh does
  ASSERT_TRUE(pumpUntil([&] { return noteChanges > 0; }, 20));
  const json saved = notesOnServer();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]["transcript"], test::kSpokenSentence);
  EXPECT_EQ(outbox->count(userId), 0u);
  gate.configure({});
}

// A field whose text ends in a word (an earlier take, or typing) gets the take one space after
// it, read through the accessibility bus; the note keeps the take's own text.
TEST_F(DesktopTakeTest, ATakeAfterAWordInTheFieldGetsOneSpaceBeforeIt) {
  ChildProcess window(test::fieldWindow("How are you"));
  ASSERT_TRUE(pumpUntil([&] { return window.printed("ready"); }, 10));
  ASSERT_TRUE(take.trusted());
  take.makeController({"Field window", "orv_field_window", window.pid, false}, notes.get());
  ASSERT_TRUE(take.speakTake());
  const std::string expected = std::string("text:How are you ") + test::kSpokenSentence;
  EXPECT_TRUE(pumpUntil([&] { return window.printed(expected); }, 60))
      << (window.lines.empty() ? "no text" : window.lines.back());
  ASSERT_TRUE(pumpUntil([&] { return noteChanges > 0; }, 20));
  EXPECT_EQ(notesOnServer().at(0)["transcript"], test::kSpokenSentence);
}

TEST_F(DesktopTakeTest, ATerminalGetsTheTextWithCtrlShiftV) {
  const fs::path out = take.folder.path() / "typed.txt";
  // The terminal pastes the CLIPBOARD on Ctrl+Shift+V, as desktop terminals do; its class is
  // not xterm's, whose own way is Shift+Insert.
  ChildProcess xterm({"xterm", "-class", "OtherTerm", "-geometry", "80x10+0+0", "-xrm",
                      "OtherTerm*VT100.translations: #override Ctrl Shift <Key>V: "
                      "insert-selection(CLIPBOARD)",
                      "-e", "sh", "-c", "stty -icanon -echo; cat > '" + out.string() + "'"});
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  take.pumpFor(1.5);
  XTestFakeMotionEvent(d, -1, 100, 60, 0); // no window manager: the focus follows the pointer
  XSync(d, False);
  ASSERT_TRUE(take.trusted());
  take.makeController({"XTerm", "debian-xterm", xterm.pid, true}, notes.get());
  ASSERT_TRUE(take.speakTake());
  auto typed = [&] {
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_TRUE(pumpUntil([&] { return typed() == test::kSpokenSentence; }, 60)) << typed();
  // A second take into the same terminal does not run into the first one's last word.
  take.makeController({"XTerm", "debian-xterm", xterm.pid, true}, notes.get());
  ASSERT_TRUE(take.speakTake());
  const std::string twice = std::string(test::kSpokenSentence) + " " + test::kSpokenSentence;
  EXPECT_TRUE(pumpUntil([&] { return typed() == twice; }, 60)) << typed();
  XCloseDisplay(d);
}

// An xterm as a user starts it binds no Ctrl+Shift+V and pastes PRIMARY on Shift+Insert: both
// takes arrive, the second one spaced from the first.
TEST_F(DesktopTakeTest, AnXtermStartedWithoutOptionsGetsEveryTake) {
  const fs::path out = take.folder.path() / "typed.txt";
  ChildProcess xterm(
      {"xterm", "-e", "sh", "-c", "stty -icanon -echo; cat > '" + out.string() + "'"});
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  take.pumpFor(1.5);
  XTestFakeMotionEvent(d, -1, 60, 40, 0); // no window manager: the focus follows the pointer
  XSync(d, False);
  ASSERT_TRUE(take.trusted());
  auto typed = [&] {
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  take.makeController({"XTerm", "debian-xterm", xterm.pid, true}, notes.get());
  ASSERT_TRUE(take.speakTake());
  EXPECT_TRUE(pumpUntil([&] { return typed() == test::kSpokenSentence; }, 60)) << typed();
  EXPECT_EQ(take.controller->viewModel.delivery.get(), DeliveryOutcome::pasted);
  take.makeController({"XTerm", "debian-xterm", xterm.pid, true}, notes.get());
  ASSERT_TRUE(take.speakTake());
  const std::string twice = std::string(test::kSpokenSentence) + " " + test::kSpokenSentence;
  EXPECT_TRUE(pumpUntil([&] { return typed() == twice; }, 60)) << typed();
  XCloseDisplay(d);
}

TEST_F(DesktopTakeTest, AStyledDeliveryIsTakenBackWithControlOptionZ) {
  ChildProcess window(test::fieldWindow("Dear Sam, "));
  ASSERT_TRUE(pumpUntil([&] { return window.printed("ready"); }, 10));
  ASSERT_TRUE(take.trusted());
  take.makeController({"Field window", "orv_field_window", window.pid, false}, notes.get());
  auto& controller = take.controller;
  // The real key monitor sees the undo keys the user types into the other window.
  X11KeyMonitor monitor(take.clock, {});
  KeyMonitor::Handlers handlers;
  handlers.onKeyDown = [&](const KeyEvent& e) {
    if (controller)
      controller->handleUndoKey(e);
  };
  ASSERT_TRUE(monitor.start(handlers));
  monitor.setUndoKeysEnabled(true);
  ASSERT_TRUE(take.startTake(true));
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
  take.pumpFor(0.5);
  tap(XK_z);
  EXPECT_TRUE(pumpUntil(
      [&] { return controller->viewModel.finalTranscript.get() == "Copied. Paste to replace."; },
      10));
  EXPECT_EQ(take.pasteboard.string(), "raw again");
  EXPECT_FALSE(window.printed("text:Dear Sam, raw again"));
  XCloseDisplay(d);
  monitor.stop();
}

} // namespace
} // namespace orv
