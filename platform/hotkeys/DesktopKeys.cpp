#include "platform/hotkeys/DesktopKeys.h"

#include <mutex>

namespace orv {
namespace {

struct Shared {
  std::mutex mutex;
  DesktopKeys::Snapshot snapshot;
  std::function<void()> refresh;
  std::function<void()> configure;
};

// Never destroyed: the portal's thread may report while the process exits.
Shared& shared() {
  static Shared* s = new Shared;
  return *s;
}

} // namespace

DesktopKeys::Snapshot DesktopKeys::current() {
  std::lock_guard lock(shared().mutex);
  return shared().snapshot;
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
  auto revision = shared().snapshot.revision;
  shared().snapshot = {};
  shared().snapshot.revision = revision + 1;
  shared().refresh = nullptr;
  shared().configure = nullptr;
}

} // namespace orv
