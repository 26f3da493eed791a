#pragma once

#include "app/testkit/SessionChild.h"
#include "app/testkit/SessionPrograms.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::testing {

// A headless sway 1.7 (WLR_BACKENDS=headless, WLR_RENDERER=pixman) of the test's own, with its
// own runtime folder and XWayland, for tests of the Wayland path. sway refuses to run as root,
// so under root the session runs as the unprivileged user "orvwayland" (made on first use), and
// everything the test starts in it runs as that user too; programs of the build folder reach it
// through program(), wherever the checkout is. Ready once sway's first program has run (its IPC
// socket is up then); every wait is for an event, bounded by a generous limit.
class HeadlessSway {
public:
  struct Options {
    // Lines of sway configuration after the harness's own (an output, XWayland on).
    std::string config;
    bool xwayland = true;
    // A private session bus (only org.a11y.Bus among the services it may start), for AT-SPI.
    bool accessibilityBus = false;
    // Variables sway starts with besides its own (PATH: where its bindings find programs).
    std::map<std::string, std::string> environment = {};
  };

  // A process started in the session.
  class Child : public SessionChild {
    friend class HeadlessSway;
    Child() = default;
  };

  explicit HeadlessSway(Options options);
  ~HeadlessSway();
  HeadlessSway(const HeadlessSway&) = delete;
  HeadlessSway& operator=(const HeadlessSway&) = delete;

  // Why the tests cannot run here (sway, Xwayland or wtype missing), or empty.
  static std::string unavailableReason();

  // Starts sway and waits until it runs its programs; false with `error` set.
  bool start(std::string* error);
  // sway's log so far, for failure messages.
  std::string log() const;

  // The environment sway gives the programs it starts (WAYLAND_DISPLAY, SWAYSOCK, DISPLAY...).
  const std::map<std::string, std::string>& environment() const { return environment_; }
  // A folder the session's user owns, for HOME and the like of programs started in it.
  const std::filesystem::path& userFolder() const { return userFolder_; }
  const std::filesystem::path& runtimeDir() const { return runtimeDir_; }
  uid_t uid() const { return uid_; }
  gid_t gid() const { return gid_; }
  // Makes `path` (and folders made under it) belong to the session's user.
  void giveToUser(const std::filesystem::path& path) const;
  // Where the session's user runs the build folder's `path`, with the programs named
  // `companions` of its folder beside it (SessionPrograms); empty, `error` set, when it cannot.
  // Valid once started.
  std::filesystem::path program(const std::filesystem::path& path,
                                const std::vector<std::string>& companions = {},
                                std::string* error = nullptr);

  // Starts `argv` as the session's user with sway's environment plus `extra` (an empty value
  // removes a variable), in `folder` (default: the user folder).
  std::unique_ptr<Child> spawn(const std::vector<std::string>& argv,
                               const std::map<std::string, std::string>& extra = {},
                               const std::filesystem::path& folder = {});
  // Runs swaymsg with `args`; its exit status, output in `out`.
  int swaymsg(const std::vector<std::string>& args, std::string* out = nullptr);
  // Presses keys through a virtual keyboard of the test's own (wtype with `args`, e.g.
  // {"-P", "Control_R"}); true when it ran.
  bool keys(const std::vector<std::string>& args);

  // A native Wayland Qt 6 window with one text field, titled `title`, focused. It prints
  // "focused" when it has the focus, "key" for each key press it gets and "text: ..." after
  // every change. Returned once keys reach it.
  std::unique_ptr<Child> startTextWindow(const std::string& title);
  // Taps Shift until `window` (a text window) reports a key: sway activates a new window before
  // the keyboard focus reaches it.
  bool waitForKeys(Child& window, std::chrono::milliseconds limit);
  // The title and app_id of the focused window, from sway's tree; empty when none.
  std::string focusedWindow();
  // Waits, on sway's window events, until focusedWindow() is `window`.
  bool waitForFocus(const std::string& window, std::chrono::milliseconds limit);

private:
  bool makeFolders(std::string* error);
  bool waitForEnvironment(std::chrono::milliseconds limit, std::string* error);
  bool startBus(std::string* error);
  bool holdKeyboard(std::string* error);
  bool hasKeyboard();

  Options options_;
  std::filesystem::path folder_, userFolder_, runtimeDir_, envFile_, logFile_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  pid_t swayPid_ = -1;
  pid_t busPid_ = -1;
  std::string busAddress_;
  std::map<std::string, std::string> environment_;
  std::unique_ptr<SessionPrograms> programs_;
  // A virtual keyboard that lasts the session.
  std::unique_ptr<Child> keyboard_;
};

} // namespace orv::testing
