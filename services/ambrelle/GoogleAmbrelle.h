#pragma once

#include "base/Clock.h"
#include "base/SerialQueue.h"
#include "common/GoogleAmbrelleBase.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/workspace/Workspace.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orv {

// The detector service's readers of other applications' windows and its meeting detector. Holds
// no state between requests; each has its own serial scan queue.
class GoogleAmbrelle : public GoogleAmbrelleBase {
public:
  explicit GoogleAmbrelle(Accessibility& accessibility, const Clock& clock = Clock::system(),
                          Workspace& workspace = Workspace::shared());

  // The host of the address the browser's focused window shows (as the address writes it),
  // else the host its title names; nothing without trust, after 0.25 s, or when neither gives
  // one. The same walk as the application's own reader.
  std::optional<std::string> browserHost(int processIdentifier) const;
  // The host a window title names (the application's title table).
  static std::optional<std::string> hostFromTitle(const std::optional<std::string>& title);

  // One application to look at: a browser (no platform) or a meeting application.
  struct Target {
    int pid = 0;
    std::string bundle;
    std::optional<Platform> native;
    bool operator==(const Target&) const = default;
  };
  // What a tab's or window's buttons show.
  struct WindowScan {
    bool leaveFound = false;
    bool joinFound = false;
    bool truncated = false; // 1,500 elements seen, or the deadline passed
    bool operator==(const WindowScan&) const = default;
  };
  using ObservationReply = std::function<void(Observation)>;

  static const std::set<std::string>& browserBundleIDs();
  static std::optional<Platform> nativeCallApp(const std::string& bundle);
  static const std::vector<std::string>& leaveLabels(Platform platform);
  static const std::vector<std::string>& joinLabels(Platform platform);
  // The label equals an entry, or is the entry followed by " (" and more (a key hint).
  static bool matchesLabel(const std::string& label, const std::vector<std::string>& entries);
  // Whether a session id is the tracked meeting: the same id, or a browser session of the same
  // process and meeting code (a Teams tab moving between "join" and "web" included).
  static bool isTracked(const std::string& id, const std::optional<Session>& tracking);

  // Called on the service's main thread: checks trust, lists the browsers and meeting
  // applications (frontmost first), answers `ended` at once for a tracked process that has gone,
  // and otherwise scans on the queue; `done` runs once, on the queue.
  void observe(const std::optional<Session>& tracking, ObservationReply done);
  // The targets as observe lists them (before the frontmost come first).
  std::vector<Target> targets() const;
  // The scan itself (on the queue), within 1.5 s of its start.
  Observation scan(const std::vector<Target>& targets, const std::optional<Session>& tracking);
  // The elements of a browser window that carry a page's address, in visit order.
  std::vector<AccessibilityElementRef> urlElements(const AccessibilityElementRef& window,
                                                   TimePoint deadline);
  // Whether a tab's web element or an application's window shows a leave or a join control.
  WindowScan classifyCallWindow(const AccessibilityElementRef& root, Platform platform,
                                TimePoint deadline);

  SerialQueue& queue() { return *queue_; }

private:
  Accessibility& accessibility_;
  const Clock& clock_;
  Workspace& workspace_;
  std::unique_ptr<SerialQueue> queue_;
};

} // namespace orv
