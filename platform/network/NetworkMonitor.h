#pragma once

#include "base/Executor.h"
#include "platform/network/NetworkPathMonitor.h"

#include <functional>
#include <map>
#include <memory>

namespace orv {

// Publishes, on the main executor, whether the network is usable and which kind of interface
// carries it. Starts watching when made and stops when destroyed. Values are read and observed
// on the main executor only.
class NetworkMonitor {
public:
  enum class ConnectionType { wifi, cellular, wiredEthernet, unknown };

  // The process-wide monitor over rtnetlink, made on first use.
  static NetworkMonitor& shared();

  NetworkMonitor(std::unique_ptr<NetworkPathMonitor> monitor, Executor& main);
  ~NetworkMonitor();
  NetworkMonitor(const NetworkMonitor&) = delete;
  NetworkMonitor& operator=(const NetworkMonitor&) = delete;

  bool isConnected() const { return isConnected_; }
  ConnectionType connectionType() const { return connectionType_; }

  // Observers run on the main executor after every update, also when no value changed.
  using Observer = std::function<void()>;
  int observe(Observer observer);
  void removeObserver(int token);

  // First match wins: Wi-Fi, cellular, wired Ethernet, else unknown.
  static ConnectionType connectionTypeOf(const NetworkPath& path);

private:
  void apply(const NetworkPath& path);

  bool isConnected_ = true;
  ConnectionType connectionType_ = ConnectionType::unknown;
  std::unique_ptr<NetworkPathMonitor> monitor_;
  Executor& main_;
  std::shared_ptr<NetworkMonitor*> self_; // emptied on destruction; update tasks check it
  std::map<int, Observer> observers_;
  int nextToken_ = 1;
};

} // namespace orv
