/*
 * Moves each path from the monitor's callback to the main executor, where apply() updates the
 * connected flag and connection type and then calls the observers. Tasks hold only a weak
 * reference to self_, so one that is still queued when the object is destroyed does nothing.
 */
#include "platform/network/NetworkMonitor.h"

#include "base/MainExecutor.h"
#include "platform/network/RtnetlinkPathMonitor.h"

namespace orv {

NetworkMonitor& NetworkMonitor::shared() {
  // Never deleted, so no destructor runs for it at process exit.
  static NetworkMonitor* monitor =
      new NetworkMonitor(std::make_unique<RtnetlinkPathMonitor>(), MainExecutor::shared());
  return *monitor;
}

NetworkMonitor::NetworkMonitor(std::unique_ptr<NetworkPathMonitor> monitor, Executor& main)
    : monitor_(std::move(monitor)), main_(main), self_(std::make_shared<NetworkMonitor*>(this)) {
  std::weak_ptr<NetworkMonitor*> weak = self_;
  monitor_->start([weak, &main = main_](const NetworkPath& path) {
    main.post([weak, path] {
      auto self = weak.lock();
      if (self && *self)
        (*self)->apply(path);
    });
  });
}

NetworkMonitor::~NetworkMonitor() {
  // Cancelling first stops new tasks from being posted before self_ is emptied for those already
  // queued.
  monitor_->cancel();
  *self_ = nullptr; // runs on the main executor, so no update task is running now
}

int NetworkMonitor::observe(Observer observer) {
  int token = nextToken_++;
  observers_.emplace(token, std::move(observer));
  return token;
}

void NetworkMonitor::removeObserver(int token) {
  observers_.erase(token);
}

NetworkMonitor::ConnectionType NetworkMonitor::connectionTypeOf(const NetworkPath& path) {
  using T = NetworkPath::InterfaceType;
  if (path.usesInterfaceType(T::wifi))
    return ConnectionType::wifi;
  if (path.usesInterfaceType(T::cellular))
    return ConnectionType::cellular;
  if (path.usesInterfaceType(T::wiredEthernet))
    return ConnectionType::wiredEthernet;
  return ConnectionType::unknown;
}

void NetworkMonitor::apply(const NetworkPath& path) {
  isConnected_ = path.status == NetworkPath::Status::satisfied;
  connectionType_ = connectionTypeOf(path);
  // The loop runs over this copy, so an observer removed during the round is still called once
  // more.
  auto observers = observers_; // an observer may remove itself
  for (auto& [token, observer] : observers)
    observer();
}

} // namespace orv
