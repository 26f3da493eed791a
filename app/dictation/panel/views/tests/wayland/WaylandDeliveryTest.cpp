// A take's text delivered into native Wayland applications on real compositors: headless sway
// (the wlr data-control clipboard and the virtual keyboard) and headless KWin 5.27 (the same
// clipboard and the RemoteDesktop portal), into a Qt 6 field, a GTK field and a terminal.
#include "app/dictation/panel/AutoPasteService.h"
#include "app/dictation/panel/PasteDelivery.h"
#include "app/dictation/panel/RecordingTakeNudges.h"
#include "app/dictation/panel/ScriptedTakeAlerts.h"
#include "app/testkit/HeadlessKWin.h"
#include "app/testkit/HeadlessSway.h"
#include "base/ManualClock.h"
#include "base/tests/BuildFolder.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/paste/PortalPasteKeys.h"
#include "platform/paste/VirtualKeyboardPasteKeys.h"
#include "platform/paste/WlrDataControlPasteboard.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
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
using testing::HeadlessKWin;
using testing::HeadlessSway;

// Letters beyond ASCII, a dash and a sign: what typing key by key gets wrong.
const std::string kTake = "Gr\u00FC\u00DFe \u2013 \u2713";

std::string gtkField() {
  return (testing::buildFolder() / "app/dictation/panel/views/gtk_field.py").string();
}

// The delivery of the application, over a given clipboard and chord, with the front
// application named by the test (its terminal flag picks the chord).
struct WaylandTake {
  WaylandTake(Pasteboard& board, PasteKeys& keys) : board(board), keys(keys) {
    accessibility.setTrusted(false); // AT-SPI does not decide a Wayland paste
  }
  std::optional<DeliveryOutcome> deliver(const std::string& app, bool terminal) {
    workspace.setFrontmost(Workspace::Application{app, "org.test." + app, ++pid, terminal});
    std::optional<DeliveryOutcome> outcome;
    delivery.deliver(kTake, [&](DeliveryOutcome o) { outcome = o; });
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!outcome && std::chrono::steady_clock::now() < end) {
      clock.runPending(); // a chord answered on the portal's thread comes back through it
      std::this_thread::sleep_for(2ms);
    }
    return outcome;
  }

  Pasteboard& board;
  PasteKeys& keys;
  int pid = 100;
  testing::TempFolder folder;
  SettingsStore settings{folder.path() / "settings.json"};
  ScriptedAccessibility accessibility;
  ScriptedWorkspace workspace;
  RecordingTakeNudges nudges;
  ScriptedTakeAlerts alerts;
  ManualClock clock;
  AutoPasteService autoPaste{
      {settings, accessibility, keys, workspace, nudges, alerts, clock, clock, &board}};
  PasteDelivery delivery{board, autoPaste, accessibility};
};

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
  EXPECT_EQ(take->deliver("qt", false), DeliveryOutcome::pasted);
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
  EXPECT_EQ(take->deliver("gtk", false), DeliveryOutcome::pasted);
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
  EXPECT_EQ(take->deliver("foot", true), DeliveryOutcome::pasted);
  const auto pasted = std::chrono::steady_clock::now() + 30s;
  while (contents() != before + kTake && std::chrono::steady_clock::now() < pasted)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(contents(), before + kTake);
}

// --- KWin -------------------------------------------------------------------------------------

// A program started in the KWin session, its output read until a line comes.
struct KWinChild {
  KWinChild(const std::vector<std::string>& argv, std::vector<std::string> env) {
    int out[2];
    if (::pipe(out) != 0)
      return;
    pid = ::fork();
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(out[1], STDERR_FILENO);
      ::close(out[0]);
      std::vector<char*> args, envp;
      for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      for (auto& e : env)
        envp.push_back(e.data());
      envp.push_back(nullptr);
      ::execvpe(args[0], args.data(), envp.data());
      ::_exit(127);
    }
    ::close(out[1]);
    fd = out[0];
  }
  ~KWinChild() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    if (fd >= 0)
      ::close(fd);
  }
  bool readUntil(const std::string& text, std::chrono::milliseconds limit, size_t from = 0) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (output.find(text, from) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0)
        return false;
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, int(left.count())) <= 0)
        return false;
      char buffer[4096];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0)
        return false;
      output.append(buffer, size_t(n));
    }
    return true;
  }
  pid_t pid = -1;
  int fd = -1;
  std::string output;
};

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
  EXPECT_EQ(take->deliver("qt", false), DeliveryOutcome::pasted);
  EXPECT_TRUE(qt->readUntil("text: " + kTake, 30s)) << qt->output;
  qt.reset();

  auto gtk = start({"/usr/bin/python3", gtkField(), "KWin GTK field"});
  ASSERT_TRUE(keysReach(*gtk)) << gtk->output << kwin->lastError();
  EXPECT_EQ(take->deliver("gtk", false), DeliveryOutcome::pasted);
  EXPECT_TRUE(gtk->readUntil("text: " + kTake, 30s)) << gtk->output;
  EXPECT_FALSE(settings.contains(PortalPasteKeys::refusedKey)) << "KDE asks nothing";
}

} // namespace
} // namespace orv
