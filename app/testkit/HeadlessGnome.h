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

// A headless GNOME Shell 43 session for one test, in mount and network namespaces of its own
// (so nothing of the machine's changes): the shell on a virtual monitor with its XWayland on
// the first free display below :50, a private system bus (the shell's login manager wants one)
// and a /run/systemd without seats, a private session bus that may start only the desktop
// portal with its GNOME and GTK backends, the permission store, dconf and the accessibility
// bus, and, once the test has set its shortcuts, gsd-media-keys, which runs custom shortcuts.
// Accessibility is on (toolkit-accessibility), animations off. Keys are pressed through a
// RemoteDesktop session of mutter's own, asked of nothing: mutter takes them as a keyboard's,
// repeats included. Every program of the session runs in its namespaces; a test that talks to
// a server the session's programs reach on 127.0.0.1 joins the network namespace with
// joinNetwork(). Needs root for the namespaces.
class HeadlessGnome {
public:
  struct Options {
    int width = 1280;
    int height = 720;
    std::chrono::milliseconds startTimeout{90000}; // a loaded two-core machine
  };

  // Why the session cannot run here (a program missing, no namespaces), or empty.
  static std::string unavailableReason();
  // Nothing when the session does not start; `error` says why.
  static std::unique_ptr<HeadlessGnome> start(const Options& options, std::string* error);
  ~HeadlessGnome();
  HeadlessGnome(const HeadlessGnome&) = delete;
  HeadlessGnome& operator=(const HeadlessGnome&) = delete;

  const std::string& busAddress() const;
  const std::string& waylandDisplay() const;
  const std::string& xDisplay() const; // ":N", XWayland
  const std::filesystem::path& runtimeDir() const;
  const std::filesystem::path& home() const;
  // The shell's (and gsd-media-keys') output so far, for failure messages.
  std::string log() const;

  // The environment of a program started in the session: the displays, the buses, the
  // desktop, the user's folders.
  std::map<std::string, std::string> sessionEnvironment() const;

  // A program started in the session.
  class Program : public SessionChild {
    friend class HeadlessGnome;
    Program() = default;
  };

  // Starts `argv` (a path, or a name on PATH) in the session with its environment plus `extra`
  // (an empty value removes a variable).
  std::unique_ptr<Program> spawn(const std::vector<std::string>& argv,
                                 const std::map<std::string, std::string>& extra = {});
  // Runs a shell command line in the session; its exit status, output in `out`.
  int run(const std::string& commandLine, std::string* out = nullptr,
          const std::map<std::string, std::string>& extra = {});
  // Starts gsd-media-keys with `extra` over the session's environment (PATH: where custom
  // shortcuts find their commands); returned once it has grabbed the shortcuts set so far.
  std::unique_ptr<Program> startMediaKeys(const std::map<std::string, std::string>& extra);

  // Shows or hides the overview (the shell shows it at start); true once it is as asked.
  bool setOverview(bool shown);
  // A native Wayland Qt 6 window with one text field, titled `title`; it prints "focused"
  // once its field has the focus, "key" for each key and "text: ..." after each change.
  // Returned once keys pressed through the harness reach it.
  // `text`, where given, is in the field from the start.
  std::unique_ptr<Program> startTextWindow(const std::string& title, const std::string& text = {});
  // The same window made with GTK 3, as GNOME's own applications are.
  std::unique_ptr<Program> startGtkTextWindow(const std::string& title);
  // Taps Shift until `window` reports a key.
  bool waitForKeys(Program& window, std::chrono::milliseconds limit);

  // Presses or releases a key, named by its Linux evdev code (KEY_LEFTCTRL is 29).
  bool pressKey(int evdevCode);
  bool releaseKey(int evdevCode);
  const std::string& lastError() const;

  // The calling thread joins the session's network namespace (127.0.0.1 is the session's) and
  // programs it starts are in it too; it goes back when the session ends.
  bool joinNetwork();

private:
  HeadlessGnome();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace orv::testing
