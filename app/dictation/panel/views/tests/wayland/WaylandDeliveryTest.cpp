// A take's text delivered into native Wayland applications on real compositors: headless sway
// (the wlr data-control clipboard and the virtual keyboard) and headless KWin 5.27 (the same
// clipboard and the RemoteDesktop portal), into a Qt 6 field, a GTK field and a terminal.
#include "app/dictation/panel/views/tests/wayland/WaylandTakeRig.h"
#include "app/testkit/HeadlessKWin.h"
#include "app/testkit/HeadlessSway.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "base/tests/BuildFolder.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/paste/PortalPasteKeys.h"
#include "platform/paste/QtPasteboard.h"
#include "platform/paste/VirtualKeyboardPasteKeys.h"
#include "platform/paste/WlrDataControlPasteboard.h"
#include "platform/paste/XTestPasteKeys.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

namespace orv {
namespace {

using namespace std::chrono_literals;
using test::KWinChild;
using test::WaylandTake;
using testing::HeadlessKWin;
using testing::HeadlessSway;

// Letters beyond ASCII, a dash and a sign: what typing key by key gets wrong.
const std::string kTake = "Gr\u00FC\u00DFe \u2013 \u2713";

std::string gtkField() {
  return (testing::buildFolder() / "app/dictation/panel/views/gtk_field.py").string();
}

// --- sway -------------------------------------------------------------------------------------

class SwayDelivery : public ::testing::Test {
protected:
  void SetUp() override {
    if (const std::string why = HeadlessSway::unavailableReason(); !why.empty())
      GTEST_SKIP() << why;
    std::string error;
    ASSERT_TRUE(sway.start(&error)) << error;
    display = (sway.runtimeDir() / sway.environment().at("WAYLAND_DISPLAY")).string();
    board = std::make_unique<WlrDataControlPasteboard>(display);
    keys = std::make_unique<VirtualKeyboardPasteKeys>(display);
    ASSERT_TRUE(board->isAvailable());
    ASSERT_TRUE(keys->isAvailable());
    take = std::make_unique<WaylandTake>(*board, *keys);
  }

  HeadlessSway sway{{}};
  std::string display;
  std::unique_ptr<WlrDataControlPasteboard> board;
  std::unique_ptr<VirtualKeyboardPasteKeys> keys;
  std::unique_ptr<WaylandTake> take;
};

TEST_F(SwayDelivery, ATakeArrivesInNativeQtAndGtkFields) {
  auto qt = sway.startTextWindow("Sway Qt field");
  ASSERT_TRUE(qt->running()) << qt->output << sway.log();
  EXPECT_EQ(take->deliver(kTake, "qt", false), DeliveryOutcome::pasted);
  EXPECT_TRUE(qt->readUntil("text: " + kTake, 30s)) << qt->output;

  // Other applications see the usual text types while the selection is ours.
  std::string types;
  auto list = sway.spawn({"wl-paste", "--list-types"});
  EXPECT_EQ(list->finish(30s), 0);
  EXPECT_NE(list->output.find("text/plain;charset=utf-8"), std::string::npos) << list->output;
  EXPECT_NE(list->output.find("UTF8_STRING"), std::string::npos) << list->output;

  // The session's user may not read the source tree: the script goes where it may.
  const auto script = sway.userFolder() / "gtk_field.py";
  std::filesystem::copy_file(gtkField(), script, std::filesystem::copy_options::overwrite_existing);
  sway.giveToUser(script);
  auto gtk = sway.spawn({"/usr/bin/python3", script.string(), "Sway GTK field"},
                        {{"GDK_BACKEND", "wayland"}, {"DISPLAY", ""}});
  ASSERT_TRUE(sway.waitForFocus("Sway GTK field gtk_field.py", 60s))
      << sway.focusedWindow() << gtk->output;
  ASSERT_TRUE(sway.waitForKeys(*gtk, 60s)) << gtk->output;
  EXPECT_EQ(take->deliver(kTake, "gtk", false), DeliveryOutcome::pasted);
  EXPECT_TRUE(gtk->readUntil("text: " + kTake, 30s)) << gtk->output;
}

TEST_F(SwayDelivery, ATerminalTakesItWithCtrlShiftV) {
  const auto typed = sway.userFolder() / "foot-typed";
  std::ofstream(typed).flush();
  sway.giveToUser(typed);
  // Keys go to cat as they come; what the terminal pastes lands in the file.
  auto foot = sway.spawn({"foot", "-T", "Sway terminal", "sh", "-c",
                          "stty -icanon -echo; exec cat > " + typed.string()},
                         {{"DISPLAY", ""}});
  ASSERT_TRUE(sway.waitForFocus("Sway terminal foot", 60s)) << sway.focusedWindow() << foot->output;
  auto contents = [&] {
    std::ifstream in(typed);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  // The focus has reached the terminal once a typed key is there.
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (contents().find('x') == std::string::npos && std::chrono::steady_clock::now() < end) {
    ASSERT_TRUE(sway.keys({"x"}));
    for (int i = 0; i < 50 && contents().find('x') == std::string::npos; ++i)
      std::this_thread::sleep_for(20ms);
  }
  ASSERT_NE(contents().find('x'), std::string::npos) << foot->output;
  const std::string before = contents();
  EXPECT_EQ(take->deliver(kTake, "foot", true), DeliveryOutcome::pasted);
  const auto pasted = std::chrono::steady_clock::now() + 30s;
  while (contents() != before + kTake && std::chrono::steady_clock::now() < pasted)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(contents(), before + kTake);
}

std::string contentsOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Delivers `said` into the xterm that has the focus on XWayland's display `x11`, as the
// application does: it speaks X11 there, so Qt's clipboard serves PRIMARY, and Shift+Insert goes
// into the X11 window. What the xterm wrote into `typed`, once it is `said` or after a while.
std::string intoXterm(const std::string& x11, WaylandTake& take, Pasteboard& board, PasteKeys& keys,
                      const std::filesystem::path& typed, const std::string& said,
                      std::optional<DeliveryOutcome>& outcome) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  qputenv("DISPLAY", QByteArray::fromStdString(x11));
  int argc = 1;
  char name[] = "orv_wayland_delivery_tests";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  QtPasteboard primary;
  XTestPasteKeys focus(x11.c_str());
  AutoPasteService autoPaste{{take.settings, take.accessibility, keys, take.workspace, take.nudges,
                              take.alerts, take.clock, take.clock, &board, &focus, &primary}};
  PasteDelivery delivery{board, autoPaste, take.accessibility};
  const auto focused = std::chrono::steady_clock::now() + 30s;
  while (!focus.focusIsXterm() && std::chrono::steady_clock::now() < focused)
    std::this_thread::sleep_for(20ms);
  if (!focus.focusIsXterm())
    return "(XWayland's focus is not the xterm's window)";
  // The front application says a terminal: the chord would be Ctrl+Shift+V.
  take.workspace.setFrontmost(Workspace::Application{"XTerm", "xterm", 7, true});
  delivery.deliver(said, [&](DeliveryOutcome o) { outcome = o; });
  const auto pasted = std::chrono::steady_clock::now() + 30s;
  while (contentsOf(typed) != said && std::chrono::steady_clock::now() < pasted) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20); // serves PRIMARY
    take.clock.runPending();
  }
  // The xterm read the take from PRIMARY, not from the compositor's clipboard: that read is the
  // paste's, and the wait for one ends there, without a word that none came.
  std::vector<std::string> lines;
  Log::setSink([&](const std::string& line) { lines.push_back(line); });
  take.clock.advance(PasteDelivery::readBound * 2);
  take.clock.runPending();
  Log::setSink({});
  for (const std::string& line : lines)
    EXPECT_EQ(line.find("No application read the clipboard in time"), std::string::npos) << line;
  QGuiApplication::clipboard()->clear(QClipboard::Selection);
  return contentsOf(typed);
}

// An xterm on XWayland, started without options, binds no Ctrl+Shift+V: it gets the take on
// PRIMARY with Shift+Insert.
TEST_F(SwayDelivery, AnXtermOnXWaylandGetsTheTakeByShiftInsert) {
  const std::string said = "echo the take arrived"; // the terminal's locale may not be UTF-8
  const std::string x11 = sway.environment().at("DISPLAY");
  ASSERT_FALSE(x11.empty()) << "sway names its XWayland display";
  const auto typed = sway.userFolder() / "xterm-typed";
  std::ofstream(typed).flush();
  sway.giveToUser(typed);
  auto xterm = sway.spawn({"xterm", "-T", "Sway xterm", "-e", "sh", "-c",
                           "stty -icanon -echo; exec cat > " + typed.string()});
  ASSERT_TRUE(sway.waitForFocus("Sway xterm (X11)", 60s)) << sway.focusedWindow() << xterm->output;
  // XWayland lets in only the session's user; the test's own process is let in too.
  auto let = sway.spawn({"xhost", "+si:localuser:" + std::string(getpwuid(::geteuid())->pw_name)});
  ASSERT_EQ(let->finish(30s), 0) << let->output;
  std::optional<DeliveryOutcome> outcome;
  EXPECT_EQ(intoXterm(x11, *take, *board, *keys, typed, said, outcome), said) << xterm->output;
  EXPECT_EQ(outcome, DeliveryOutcome::pasted);
}

// --- KWin -------------------------------------------------------------------------------------

class KWinDelivery : public ::testing::Test {
protected:
  void SetUp() override {
    std::string whyNot;
    kwin = HeadlessKWin::start(&whyNot);
    if (!kwin)
      GTEST_SKIP() << whyNot;
    display = (kwin->runtimeDir() / kwin->waylandDisplay()).string();
    board = std::make_unique<WlrDataControlPasteboard>(display);
    ASSERT_TRUE(board->isAvailable()) << "KWin offers the wlr data-control clipboard";
    PortalPasteKeys::Options options;
    options.busAddress = kwin->busAddress();
    options.waylandDisplay = display;
    options.settings = &settings;
    keys = std::make_unique<PortalPasteKeys>(options);
    ASSERT_TRUE(keys->isAvailable()) << "the KDE portal has RemoteDesktop";
    keys->prepare(); // KDE starts the session without asking
    take = std::make_unique<WaylandTake>(*board, *keys);
  }
  std::unique_ptr<KWinChild> start(const std::vector<std::string>& argv) {
    std::vector<std::string> env = kwin->sessionEnvironmentLines();
    env.push_back("QT_QPA_PLATFORM=wayland");
    env.push_back("GDK_BACKEND=wayland");
    env.push_back("DISPLAY=");
    return std::make_unique<KWinChild>(argv, env);
  }
  // Taps Shift through the harness's own keyboard until the window reports a key: KWin may
  // activate a window before its keyboard focus arrives.
  bool keysReach(KWinChild& window) {
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < end) {
      const size_t from = window.output.size();
      if (!kwin->pressKey(42) || !kwin->releaseKey(42))
        return false;
      if (window.readUntil("key", 1s, from))
        return true;
    }
    return false;
  }

  testing::TempFolder folder;
  SettingsStore settings{folder.path() / "settings.json"};
  std::unique_ptr<HeadlessKWin> kwin;
  std::string display;
  std::unique_ptr<WlrDataControlPasteboard> board;
  std::unique_ptr<PortalPasteKeys> keys;
  std::unique_ptr<WaylandTake> take;
};

TEST_F(KWinDelivery, ATakeArrivesInNativeQtAndGtkFields) {
  const std::string qtWindow =
      (testing::buildFolder() / "app/testkit/orv_wayland_text_window").string();
  auto qt = start({qtWindow, "KWin Qt field"});
  ASSERT_TRUE(qt->readUntil("focused", 60s)) << qt->output;
  ASSERT_TRUE(keysReach(*qt)) << qt->output << kwin->lastError();
  EXPECT_EQ(take->deliver(kTake, "qt", false), DeliveryOutcome::pasted);
  EXPECT_TRUE(qt->readUntil("text: " + kTake, 30s)) << qt->output;
  // Takes in a row: each chord's keys arrive in their order (sent together, the portal let a
  // V's release overtake its press, and the V repeated).
  std::string field = kTake;
  for (int i = 1; i <= 5; ++i) {
    const std::string next = " " + std::to_string(i);
    ASSERT_EQ(take->deliver(next, "qt" + std::to_string(i), false), DeliveryOutcome::pasted);
    field += next;
    ASSERT_TRUE(qt->readUntil("text: " + field + "\n", 30s)) << qt->output;
  }
  qt.reset();

  auto gtk = start({"/usr/bin/python3", gtkField(), "KWin GTK field"});
  ASSERT_TRUE(keysReach(*gtk)) << gtk->output << kwin->lastError();
  EXPECT_EQ(take->deliver(kTake, "gtk", false), DeliveryOutcome::pasted);
  EXPECT_TRUE(gtk->readUntil("text: " + kTake, 30s)) << gtk->output;
  EXPECT_FALSE(settings.contains(PortalPasteKeys::refusedKey)) << "KDE asks nothing";
}

// Paste keys that go while a shortcut's Ctrl and Alt are held let go of neither: they are the
// user's, and the next shortcut may be going down (the shell pastes once the shortcut's keys are
// up). So the field gets Ctrl+Alt+V, which pastes nothing; every take once the keys are up
// arrives.
TEST_F(KWinDelivery, PasteKeysLetGoOfNoKeyTheUserHolds) {
  const std::string qtWindow =
      (testing::buildFolder() / "app/testkit/orv_wayland_text_window").string();
  auto qt = start({qtWindow, "KWin Qt held keys field"});
  ASSERT_TRUE(qt->readUntil("focused", 60s)) << qt->output;
  ASSERT_TRUE(keysReach(*qt)) << qt->output << kwin->lastError();
  ASSERT_EQ(take->deliver("one", "qt", false), DeliveryOutcome::pasted);
  ASSERT_TRUE(qt->readUntil("text: one\n", 30s)) << qt->output;
  ASSERT_TRUE(kwin->pressKey(29) && kwin->pressKey(56));
  take->deliver(" two", "qt", false);
  const size_t held = qt->output.size();
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(kwin->releaseKey(56) && kwin->releaseKey(29));
  take->clock.advance(PasteDelivery::readBound); // nothing read the clipboard: the next may go
  ASSERT_EQ(take->deliver(" three", "qt", false), DeliveryOutcome::pasted);
  EXPECT_TRUE(qt->readUntil("text: one three\n", 30s)) << qt->output;
  EXPECT_EQ(qt->output.find("two", held), std::string::npos) << qt->output;
}

// Without an accessibility bus KWin names no front application and the field cannot be read:
// takes in a row into one field are still spaced as on X11 and sway.
TEST_F(KWinDelivery, TakesInARowAreSpacedWithNoFrontApplicationKnown) {
  const std::string qtWindow =
      (testing::buildFolder() / "app/testkit/orv_wayland_text_window").string();
  auto qt = start({qtWindow, "KWin Qt spaced field"});
  ASSERT_TRUE(qt->readUntil("focused", 60s)) << qt->output;
  ASSERT_TRUE(keysReach(*qt)) << qt->output << kwin->lastError();
  take->workspace.setFrontmost(std::nullopt);
  // Each take once the one before has arrived, as a person speaks them.
  for (const auto& [said, field] : {std::pair{"the", "the"}, std::pair{"well", "the well"}}) {
    std::optional<DeliveryOutcome> outcome;
    take->delivery.deliver(said, [&](DeliveryOutcome o) { outcome = o; });
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!outcome && std::chrono::steady_clock::now() < end) {
      take->clock.runPending();
      std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(outcome, DeliveryOutcome::pasted);
    ASSERT_TRUE(qt->readUntil(std::string("text: ") + field + "\n", 30s)) << qt->output;
  }
}

TEST_F(KWinDelivery, AnXtermOnXWaylandGetsTheTakeByShiftInsert) {
  const std::string said = "echo the take arrived";
  const auto typed = folder.path() / "xterm-typed";
  std::vector<std::string> env = kwin->sessionEnvironmentLines();
  env.push_back("DISPLAY=" + kwin->xDisplay());
  KWinChild xterm({"/usr/bin/xterm", "-T", "KWin xterm", "-e", "sh", "-c",
                   "stty -icanon -echo; exec cat > " + typed.string()},
                  env);
  std::optional<DeliveryOutcome> outcome;
  EXPECT_EQ(intoXterm(kwin->xDisplay(), *take, *board, *keys, typed, said, outcome), said)
      << xterm.output << kwin->lastError();
  EXPECT_EQ(outcome, DeliveryOutcome::pasted);
}

} // namespace
} // namespace orv
