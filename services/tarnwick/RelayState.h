#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace orv {

// The outcome of one relayed message, shared by the waiting relay and the exchange's thread:
// the first `finish` wins and wakes the waiter; later ones change nothing.
class RelayState {
public:
  void finish(std::optional<nlohmann::json> result);
  // Waits until finished or `timeout` has passed; then the result, if any.
  std::optional<nlohmann::json> wait(std::chrono::milliseconds timeout);

private:
  std::mutex lock_;
  std::condition_variable done_; // told once, by the first finish
  std::optional<nlohmann::json> result_;
  bool finished_ = false;
};

} // namespace orv
