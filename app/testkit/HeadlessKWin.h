#pragma once

#include "app/testkit/SessionChild.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv::testing {

// A headless KDE Plasma desktop for one test: a private session bus with a service folder of
// its own (the desktop portal, its KDE backend and the accessibility bus, nothing else of the
// system's), KWin 5.27 on a virtual output with XWayland, and keys pressed through a
// RemoteDesktop portal session of the harness's own, which KWin treats as a real keyboard (its
// global shortcuts fire). The installed kwin_wayland carries file capabilities that a
// container may refuse, so a copy without them runs, still named kwin_wayland.
class HeadlessKWin {
public:
  struct Options {
    int width = 1280;
    int height = 800;
    std::chrono::milliseconds startTimeout{90000}; // a loaded two-core machine
  };

  // Nothing when KWin or the portals are not installed or do not start; `whyNot` says which.
  static std::unique_ptr<HeadlessKWin> start(const Options& options, std::string* whyNot);
  static std::unique_ptr<HeadlessKWin> start(std::string* whyNot) { return start({}, whyNot); }
  ~HeadlessKWin();
  HeadlessKWin(const HeadlessKWin&) = delete;
  HeadlessKWin& operator=(const HeadlessKWin&) = delete;

  const std::string& busAddress() const;
  const std::string& waylandDisplay() const; // "wayland-orv-..."
  const std::string& xDisplay() const;       // ":N", XWayland
  const std::filesystem::path& runtimeDir() const;
  const std::filesystem::path& home() const;

  // The environment a Plasma Wayland session gives the programs it starts (the session type,
  // the desktop, the displays, the bus, the user's folders), over `base`.
  std::map<std::string, std::string> sessionEnvironment() const;
  // `sessionEnvironment` over this process's own environment, as "NAME=value" lines.
  std::vector<std::string> sessionEnvironmentLines() const;

  // A program started in the session.
  class Program : public SessionChild {
    friend class HeadlessKWin;
    Program() = default;
  };

  // Starts `argv` (a path, or a name on PATH) with the session's environment plus `extra` (an
  // empty value removes a variable).
  std::unique_ptr<Program> spawn(const std::vector<std::string>& argv,
                                 const std::map<std::string, std::string>& extra = {});
  // A native Wayland Qt 6 window with one text field, titled `title`; it prints "focused" once
  // its field has the focus, "key" for each key and "text: ..." after each change. Returned
  // once it has the focus and keys pressed through the harness reach it.
  std::unique_ptr<Program> startTextWindow(const std::string& title);

  // Presses or releases a key, named by its Linux evdev code (KEY_LEFTCTRL is 29), through the
  // harness's RemoteDesktop session. The session starts on the first key; false when it
  // cannot (the reason goes to `lastError`).
  bool pressKey(int evdevCode);
  bool releaseKey(int evdevCode);
  const std::string& lastError() const;

private:
  HeadlessKWin();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace orv::testing
