/*
 * Keeps one process-wide record of how the global keys arrive, guarded by a single mutex. The
 * setters change it and raise its revision, and current() hands out copies, so a reader can
 * compare revisions to learn whether what it shows is stale. Callbacks are copied under the lock
 * and called after its release: the mutex cannot be locked twice by one thread, and a callback may
 * call back into these methods.
 */
#include "platform/hotkeys/DesktopKeys.h"

#include <chrono>
#include <mutex>

namespace orv {
namespace {

struct Shared {
  std::mutex mutex;
  DesktopKeys::Snapshot snapshot;
  std::function<void()> refresh;
  std::function<void()> configure;
  std::function<std::string()> customShortcut;
  std::string lastCustomShortcut;
  std::chrono::steady_clock::time_point customShortcutRead{};
};

// Never destroyed: the portal's thread may report while the process exits.
Shared& shared() {
  static Shared* s = new Shared;
  return *s;
}

} // namespace

DesktopKeys::Snapshot DesktopKeys::current() {
  Snapshot snapshot;
  std::function<std::string()> reader;
  const auto now = std::chrono::steady_clock::now();
  {
    std::lock_guard lock(shared().mutex);
    snapshot = shared().snapshot;
    snapshot.customShortcut = shared().lastCustomShortcut;
    // Read again now and then: the user may bind it while Orvindle runs.
    if (shared().customShortcut && now - shared().customShortcutRead > std::chrono::seconds(1)) {
      reader = shared().customShortcut;
      // Stamped before the reading starts, so calls that come meanwhile take the remembered text
      // instead of reading as well.
      shared().customShortcutRead = now;
    }
  }
  if (!reader)
    return snapshot;
  snapshot.customShortcut = reader();
  std::lock_guard lock(shared().mutex);
  // Only a different text raises the revision; finding the same shortcut again leaves it as it
  // was.
  if (shared().lastCustomShortcut != snapshot.customShortcut) {
    shared().lastCustomShortcut = snapshot.customShortcut;
    snapshot.revision = ++shared().snapshot.revision;
  }
  return snapshot;
}

void DesktopKeys::setCustomShortcutReader(std::function<std::string()> reader) {
  std::lock_guard lock(shared().mutex);
  shared().customShortcut = std::move(reader);
  shared().lastCustomShortcut.clear();
  // Forgets when the old reader last ran, so the new one need not wait out that second.
  shared().customShortcutRead = {};
  ++shared().snapshot.revision;
}

void DesktopKeys::setRoute(Route route, const std::string& desktop) {
  std::lock_guard lock(shared().mutex);
  shared().snapshot.route = route;
  shared().snapshot.desktop = desktop;
  ++shared().snapshot.revision;
}

void DesktopKeys::setPortal(const PortalKeysStatus& status) {
  std::lock_guard lock(shared().mutex);
  shared().snapshot.portal = status;
  ++shared().snapshot.revision;
}

void DesktopKeys::setPortalActions(std::function<void()> refresh, std::function<void()> configure) {
  std::lock_guard lock(shared().mutex);
  shared().refresh = std::move(refresh);
  shared().configure = std::move(configure);
}

void DesktopKeys::refreshPortal() {
  std::function<void()> action;
  {
    std::lock_guard lock(shared().mutex);
    action = shared().refresh;
  }
  if (action)
    action();
}

void DesktopKeys::configurePortal() {
  std::function<void()> action;
  {
    std::lock_guard lock(shared().mutex);
    action = shared().configure;
  }
  if (action)
    action();
}

void DesktopKeys::reset() {
  std::lock_guard lock(shared().mutex);
  // The count carries on across the reset: 7 becomes 8, not 0, so a reader that holds 7 still sees
  // a change.
  auto revision = shared().snapshot.revision;
  shared().snapshot = {};
  shared().snapshot.revision = revision + 1;
  shared().refresh = nullptr;
  shared().configure = nullptr;
  shared().customShortcut = nullptr;
  shared().lastCustomShortcut.clear();
  shared().customShortcutRead = {};
}

} // namespace orv
