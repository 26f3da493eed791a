// A spoken take pasted into a native Wayland window through the real application on a headless
// sway with the README's own binding lines: the key held and released through sway's bindings,
// the microphone a private sound server playing espeak-ng speech (no Whisper model: the basic
// recogniser writes it), the text set on the wlr data-control clipboard and pasted with the
// virtual keyboard into a native Wayland Qt field. The same take on a headless KWin: the
// shortcut the application registered through the desktop portal held and released, the text
// set on KWin's data-control clipboard and pasted through the RemoteDesktop portal.
#include "app/shell/views/tests/BackendNoteTexts.h"
#include "app/shell/views/tests/ReturningUserFiles.h"
#include "app/shell/views/tests/SignedInSway.h"
#include "app/shell/views/tests/SignedUpBackend.h"
#include "app/shell/views/tests/SpokenMicrophone.h"
#include "app/testkit/HeadlessKWin.h"
#include "app/testkit/HeadlessSway.h"
#include "app/testkit/QuitBySignal.h"
#include "base/SettingsStore.h"
#include "base/tests/BuildFolder.h"
#include "platform/paste/PortalPasteKeys.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <future>
#include <iostream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace orv;
using namespace std::chrono_literals;
using orv::testing::HeadlessKWin;
using orv::testing::HeadlessSway;
using orv::testing::quitBySignal;
using orv::testing::SignedUpBackend;
using orv::testing::SpokenMicrophone;
using orv::testing::writeReturningUserFiles;

namespace {

// The gaps of the pairs of takes in a row, in milliseconds: ORV_TAKES_IN_A_ROW_GAPS ("150 150
// ...") for a longer run by hand, else 50, 150, 400 and 1,000.
std::vector<int> pairGaps() {
  std::vector<int> gaps;
  if (const char* given = std::getenv("ORV_TAKES_IN_A_ROW_GAPS")) {
    std::istringstream in(given);
    for (int gap; in >> gap;)
      gaps.push_back(gap);
  }
  return gaps.empty() ? std::vector<int>{50, 150, 400, 1000} : gaps;
}

// Every one of `takes` takes since `from` in the log was pasted, and the field holds their
// notes' texts, one space apart, in the order they were made.
template <class Program>
void expectTakesInOrder(Program& app, size_t from, size_t takes, const fs::path& database,
                        Program& window) {
  const std::string posted = "Posted Ctrl+V to the focused app";
  // Bounded under the test's own time-out, so that a lost take fails with the log to read.
  for (auto until = std::chrono::steady_clock::now() + 150s;
       app.logged(posted, from) < takes && std::chrono::steady_clock::now() < until;)
    app.readUntil(posted, 1s, app.output.size());
  EXPECT_EQ(app.logged("quick dictation", from), takes) << app.output.substr(from);
  ASSERT_EQ(app.logged(posted, from), takes) << app.output.substr(from);
  std::vector<std::string> said;
  for (auto until = std::chrono::steady_clock::now() + 60s;
       (said = orv::testing::backendNoteTexts(database)).size() < takes &&
       std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(200ms);
  ASSERT_EQ(said.size(), takes);
  std::string expected;
  for (const std::string& text : said)
    expected += (expected.empty() ? "" : " ") + text;
  window.readUntil("\x01", 2s); // the last paste's text change
  const size_t line = window.output.rfind("text: ");
  ASSERT_NE(line, std::string::npos) << window.output;
  const std::string field =
      window.output.substr(line + 6, window.output.find('\n', line) - line - 6);
  EXPECT_EQ(field, expected) << app.output.substr(from);
}

class WaylandPasteTest : public orv::testing::SignedInSway {
protected:
  void SetUp() override { startSway({.spoken = true}); }

  // A native field in front and the application started.
  struct Session {
    std::unique_ptr<HeadlessSway::Child> window, app;
  };
  Session startInFront(const std::string& title) {
    Session session;
    session.window = sway_->startTextWindow(title);
    EXPECT_TRUE(session.window->running()) << session.window->output << sway_->log();
    session.app = sway_->spawn({"orvindle"}, appEnvironment());
    EXPECT_TRUE(session.app->readUntil("Listening to sway's binding events", 120s))
        << session.app->output;
    EXPECT_TRUE(sway_->waitForFocus("Orvindle (X11)", 120s)) << sway_->focusedWindow();
    EXPECT_EQ(sway_->swaymsg({"[app_id=orv-test-text-window] focus"}), 0);
    EXPECT_TRUE(sway_->waitForFocus(title + " orv-test-text-window", 60s))
        << sway_->focusedWindow();
    return session;
  }
};

TEST_F(WaylandPasteTest, ASpokenTakeIsPastedIntoANativeWaylandField) {
  Session s = startInFront("Wayland paste notes");
  ASSERT_FALSE(HasFailure());
  auto& app = s.app;
  auto& window = s.window;

  const size_t from = app->output.size();
  const size_t typed = window->output.size();
  ASSERT_TRUE(sway_->keys({"-P", "Control_R", "-s", "3000", "-p", "Control_R"}));
  ASSERT_TRUE(app->readUntil("Posted Ctrl+V to the focused app", 120s, from)) << app->output;
  // The take's own windows never took the focus from the field.
  ASSERT_TRUE(window->readUntil("text: ", 30s, typed))
      << "focused: " << sway_->focusedWindow() << "\n"
      << window->output << app->output;
  const size_t line = window->output.find("text: ", typed);
  const std::string text =
      window->output.substr(line + 6, window->output.find('\n', line) - line - 6);
  EXPECT_GE(std::count(text.begin(), text.end(), ' '), 2) << "the sentence arrived: " << text;
  // The session's end: the compositor's IPC and the virtual keyboard close in order, and the
  // application ends with status 0.
  EXPECT_EQ(quitBySignal(*app), 0) << app->output;
}

// Takes one after another as a person makes them: the key pressed again 50 ms to 1 s after
// the last release, while the last take is still being transcribed. Each press records, and the
// field ends up with every take's text whole, once, in the order said, one space apart (the
// spacing read from the field or, without it, from the take before).
TEST_F(WaylandPasteTest, TakesInARowArePastedWholeAndInOrder) {
  Session s = startInFront("Wayland takes in a row");
  ASSERT_TRUE(s.app && s.app->running());
  const size_t from = s.app->output.size();
  const std::vector<int> gaps = pairGaps();
  for (int gap : gaps) { // a pair at a time: each run of the key presser has a bound
    std::vector<std::string> pair{"-P", "Control_R", "-s", "1500", "-p", "Control_R"};
    if (gap > 0) // the key presser takes no pause of 0 ms
      pair.insert(pair.end(), {"-s", std::to_string(gap)});
    pair.insert(pair.end(), {"-P", "Control_R", "-s", "1500", "-p", "Control_R", "-s", "1000"});
    ASSERT_TRUE(sway_->keys(pair));
  }
  expectTakesInOrder(*s.app, from, gaps.size() * 2, folder_.path() / "db.sqlite3", *s.window);
  EXPECT_EQ(quitBySignal(*s.app), 0) << s.app->output;
}

// A headless KWin with the speech in the microphone, a signed-in application whose shortcuts
// the desktop bound, and a native field in front.
struct KWinSpeaking {
  std::string why;
  std::unique_ptr<HeadlessKWin> kwin;
  test::TempFolder folder;
  SignedUpBackend backend;
  SpokenMicrophone microphone;
  std::unique_ptr<HeadlessKWin::Program> speaker, app, window;

  static constexpr int leftCtrl = 29, leftAlt = 56, keyD = 32;

  void start(const std::string& title) {
    kwin = HeadlessKWin::start(&why);
    ASSERT_TRUE(kwin) << why;
    ASSERT_NO_FATAL_FAILURE(backend.start(folder.path()));

    ASSERT_NO_FATAL_FAILURE(microphone.start(folder.path()));
    speaker = kwin->spawn(microphone.speaker);
    // Signed in with the onboarding done.
    ASSERT_NO_FATAL_FAILURE(writeReturningUserFiles(kwin->home(), backend.token));

    const std::string binary = (orv::testing::buildFolder() / "app/orvindle/orvindle").string();
    app = kwin->spawn({binary}, {{"PULSE_SERVER", microphone.pulse->address()},
                                 {"ORVINDLE_BACKEND_URL", backend.url()}});
    ASSERT_TRUE(app->readUntil("Global shortcuts from the desktop: dictation=Ctrl+Alt+D", 120s))
        << app->output;
    // The field in front, as the user's editor would be.
    window = kwin->startTextWindow(title);
    ASSERT_TRUE(window->running()) << window->output;
  }

  bool recording() {
    std::string streams;
    return microphone.pulse->pactl("list short source-outputs", &streams) == 0 && !streams.empty();
  }
  bool pressShortcut() {
    for (int code : {leftCtrl, leftAlt, keyD})
      if (!kwin->pressKey(code))
        return false;
    return true;
  }
  bool releaseShortcut() {
    for (int code : {keyD, leftAlt, leftCtrl})
      if (!kwin->releaseKey(code))
        return false;
    return true;
  }
};

TEST(WaylandPasteOnKWin, ASpokenTakeIsPastedIntoANativeWaylandField) {
  KWinSpeaking k;
  ASSERT_NO_FATAL_FAILURE(k.start("KWin paste notes"));
  auto& app = k.app;
  auto& window = k.window;
  const size_t from = app->output.size();
  const size_t typed = window->output.size();
  ASSERT_TRUE(k.pressShortcut()) << k.kwin->lastError();
  ASSERT_TRUE(app->readUntil("quick dictation", 60s, from)) << app->output.substr(from);
  for (auto until = std::chrono::steady_clock::now() + 60s;
       !k.recording() && std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(k.recording()) << app->output.substr(from);
  // Held for the length of the sentence, as the user speaks it.
  std::this_thread::sleep_for(4s);
  ASSERT_TRUE(k.releaseShortcut()) << k.kwin->lastError();
  ASSERT_TRUE(app->readUntil("Posted Ctrl+V to the focused app", 120s, from))
      << app->output.substr(from);
  // The chord went through the desktop's RemoteDesktop portal, not XWayland's XTest.
  EXPECT_NE(app->output.find("The desktop's RemoteDesktop session started"), std::string::npos)
      << app->output;
  ASSERT_TRUE(window->readUntil("text: ", 30s, typed)) << window->output << app->output;
  const size_t line = window->output.find("text: ", typed);
  const std::string text =
      window->output.substr(line + 6, window->output.find('\n', line) - line - 6);
  EXPECT_GE(std::count(text.begin(), text.end(), ' '), 2) << "the sentence arrived: " << text;
  // The session's end: the portals' sessions close in order, and the application ends with
  // status 0.
  EXPECT_EQ(quitBySignal(*app), 0) << app->output;
}

// Waits until `app` logged `line` `count` times since `from`; whether it had to wait.
template <class Program>
bool waitUntilLogged(Program& app, const std::string& line, size_t from, size_t count) {
  bool waited = false;
  for (auto until = std::chrono::steady_clock::now() + 120s;
       app.logged(line, from) < count && std::chrono::steady_clock::now() < until; waited = true)
    app.readUntil(line, 5ms, app.output.size());
  return waited;
}

// Pairs of takes on KWin, the shortcut pressed again `gaps` after its last release (1 s between
// pairs): each press records, and the field ends up with every take's text whole, once, in the
// order said, one space apart. `clearOfPaste`: no press goes while the last take's paste keys
// may be going. KWin ends a shortcut whose D goes down within their 1.3-2.2 ms, and keys that
// go while the next press's Ctrl and Alt are already held paste nothing (design-notes); a
// script's fixed pauses meet both far more often than a hand. Where the last paste is still to
// come when the press is due, the press waits until its keys went, and 10 ms more.
void pairsOnKWin(const std::string& title, const std::vector<int>& gaps,
                 bool clearOfPaste = false) {
  KWinSpeaking k;
  ASSERT_NO_FATAL_FAILURE(k.start(title));
  auto& app = k.app;
  const size_t from = app->output.size();
  size_t takes = 0, heldBack = 0;
  std::string pressedAt; // the gaps as pressed, in ms
  auto released = std::chrono::steady_clock::now();
  for (int gap : gaps)
    for (int half : {1, 2}) {
      if (clearOfPaste && waitUntilLogged(*app, "Posted Ctrl+V to the focused app", from, takes)) {
        heldBack += half == 2;
        std::this_thread::sleep_for(10ms);
      }
      if (half == 2)
        pressedAt += " " + std::to_string((std::chrono::steady_clock::now() - released) / 1ms);
      ASSERT_TRUE(k.pressShortcut()) << k.kwin->lastError();
      ++takes;
      std::this_thread::sleep_for(1500ms);
      ASSERT_TRUE(k.releaseShortcut()) << k.kwin->lastError();
      released = std::chrono::steady_clock::now();
      std::this_thread::sleep_for(std::chrono::milliseconds(half == 1 ? gap : 1000));
    }
  if (clearOfPaste)
    std::cout << "Presses at the gap held back for a paste still to come: " << heldBack << " of "
              << gaps.size() << "; pressed at" << pressedAt << " ms\n";
  expectTakesInOrder(*app, from, gaps.size() * 2, k.folder.path() / "db.sqlite3", *k.window);
  EXPECT_EQ(quitBySignal(*app), 0) << app->output;
}

// The shortcut pressed again 50 ms to 1 s after its last release.
TEST(WaylandPasteOnKWin, TakesInARowArePastedWholeAndInOrder) {
  pairsOnKWin("KWin takes in a row", pairGaps());
}

// The shortcut pressed again 0.29, 0.30 and 0.31 s after its last release, where the paste's
// wait for quiet after a release ends (300 ms), so that the last take's paste goes about as the
// next press does: both takes are made and pasted, each text once, in order. The press follows
// the paste's keys where they are still to come at the gap (pairsOnKWin's `clearOfPaste`).
TEST(WaylandPasteOnKWin, PairsAsThePastesQuietEndsAreBothMadeAndPasted) {
  std::vector<int> gaps;
  for (int gap : {290, 300, 310})
    gaps.insert(gaps.end(), 3, gap);
  pairsOnKWin("KWin pairs as the paste goes", gaps, true);
}

// Paste keys that go while the next shortcut's keys are going down, Ctrl and Alt already held,
// D still to come (the portal's keys and the user's go into one keyboard state): the shortcut
// still runs when D goes down. Paste keys that let go of Alt first (for a shortcut whose Alt
// might still be held) ended every such shortcut.
TEST(WaylandPasteOnKWin, PasteKeysLeaveTheNextShortcutsHeldModifiersAlone) {
  KWinSpeaking k;
  ASSERT_NO_FATAL_FAILURE(k.start("KWin keys beside a paste"));
  const std::string display = (k.kwin->runtimeDir() / k.kwin->waylandDisplay()).string();
  SettingsStore settings{k.folder.path() / "paste-keys-settings.json"};
  PortalPasteKeys keys({k.kwin->busAddress(), false, &settings, display});
  keys.prepare();
  auto chord = [&] {
    std::promise<std::optional<PasteKeysError>> done;
    keys.pressPaste(false, [&](std::optional<PasteKeysError> e) { done.set_value(e); });
    auto answer = done.get_future();
    return answer.wait_for(30s) == std::future_status::ready && !answer.get();
  };
  ASSERT_TRUE(chord()) << "the portal's session";
  for (bool altHeld : {true, false}) {
    const size_t from = k.app->output.size();
    ASSERT_TRUE(k.kwin->pressKey(KWinSpeaking::leftCtrl)) << k.kwin->lastError();
    if (altHeld)
      ASSERT_TRUE(k.kwin->pressKey(KWinSpeaking::leftAlt)) << k.kwin->lastError();
    ASSERT_TRUE(chord());
    if (!altHeld)
      ASSERT_TRUE(k.kwin->pressKey(KWinSpeaking::leftAlt)) << k.kwin->lastError();
    ASSERT_TRUE(k.kwin->pressKey(KWinSpeaking::keyD)) << k.kwin->lastError();
    EXPECT_TRUE(k.app->readUntil("quick dictation", 30s, from))
        << (altHeld ? "Ctrl+Alt" : "Ctrl")
        << " held as the keys went: " << k.app->output.substr(from);
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(k.releaseShortcut()) << k.kwin->lastError();
    ASSERT_TRUE(k.app->readUntil("Posted Ctrl+V", 120s, from)) << k.app->output.substr(from);
  }
  EXPECT_EQ(quitBySignal(*k.app), 0) << k.app->output;
}

} // namespace
