#pragma once

#include "platform/network/NetworkPath.h"

#include <functional>

namespace orv {

// A source of network path updates. start() delivers the current path once, then every change,
// on the monitor's own thread, in order. cancel() stops delivery; after it returns the handler
// is never called again.
class NetworkPathMonitor {
public:
  using Handler = std::function<void(const NetworkPath&)>;
  virtual ~NetworkPathMonitor() = default;
  virtual void start(Handler handler) = 0;
  virtual void cancel() = 0;
};

} // namespace orv
