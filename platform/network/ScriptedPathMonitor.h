#pragma once

#include "platform/network/NetworkPathMonitor.h"

#include <mutex>

namespace orv {

// A path monitor for callers' tests: the test delivers each path itself, on its own thread.
class ScriptedPathMonitor final : public NetworkPathMonitor {
public:
  void start(Handler handler) override;
  void cancel() override;
  // Calls the handler as the real monitor would; does nothing before start or after cancel.
  void deliver(const NetworkPath& path);
  bool isStarted() const;

private:
  mutable std::mutex mutex_;
  Handler handler_;
};

} // namespace orv
