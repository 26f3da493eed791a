#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The desktop's applications as the application sees them: which application is in front,
// when that changes, and opening a URL with the user's default handler.
//
// An application is named by its display name and its bundle identifier: on Linux the
// identifier of the same application in the original tables where one exists
// ("com.google.Chrome"), else its desktop-file id. The X11 implementation reads
// _NET_ACTIVE_WINDOW and the window's process; tests use ScriptedWorkspace.
class Workspace {
public:
  struct Application {
    std::optional<std::string> localizedName;    // absent when the window has no name
    std::optional<std::string> bundleIdentifier; // absent when none is known
    int processIdentifier = 0;                   // 0 when unknown
    bool isTerminal = false; // a terminal emulator (its desktop file's TerminalEmulator category)
    bool operator==(const Application&) const = default;
  };
  // How an application shows itself: regular ones have a normal window on the taskbar.
  enum class ActivationPolicy { regular, accessory };
  struct RunningApplication {
    Application application;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
    bool operator==(const RunningApplication&) const = default;
  };
  // Called with the new front application (nothing when no application is in front), on the
  // thread that noticed the change; implementations document which one.
  using ActivationObserver = std::function<void(const std::optional<Application>&)>;

  virtual ~Workspace() = default;

  virtual std::optional<Application> frontmostApplication() const = 0;
  // The applications with windows, in the desktop's order: one per application (its identifier,
  // else its process), regular when any of its windows is.
  virtual std::vector<RunningApplication> runningApplications() const { return {}; }
  // Returns a token for stopObserving.
  virtual int observeActivation(ActivationObserver observer) = 0;
  virtual void stopObserving(int token) = 0;
  // Opens the URL with the desktop's handler; false when no handler could be started. The
  // original platform's settings addresses ("x-apple.systempreferences:...") open the desktop's
  // matching settings page where there is one (`desktopSettingsCommand`), else nothing.
  virtual bool openURL(const std::string& url) = 0;
  // As openURL; when the handler that was started ends without having opened the URL (no
  // browser, say), `failed` runs on a thread of its own. The default learns nothing after the
  // start.
  virtual bool openURLReportingFailure(const std::string& url, std::function<void()> failed) {
    (void)failed;
    return openURL(url);
  }
  // Asks the window manager to bring the application's window to the front and give it the
  // input focus; false when no window of it is known. The request may be carried out later.
  virtual bool activate(const Application& app) { return false; }
  // Whether the application's process still runs (its process identifier is alive); an
  // application without a process identifier counts as gone.
  virtual bool isRunning(const Application& app) const;

  // The process-wide workspace the application installs at start-up. Until one is installed,
  // a workspace without applications answers (nothing in front, no URL opened).
  static Workspace& shared();
  static void setShared(std::shared_ptr<Workspace> workspace);
};

} // namespace orv
