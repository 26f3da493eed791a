#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <mutex>
#include <optional>
#include <semaphore>

namespace orv {

// The outcome of one relayed message, shared by the waiting relay and the exchange's thread:
// the first `finish` wins and wakes the waiter; later ones change nothing.
class RelayState {
public:
  void finish(std::optional<nlohmann::json> result);
  // Waits until finished or `timeout` has passed; then the result, if any.
  std::optional<nlohmann::json> wait(std::chrono::milliseconds timeout);

private:
  std::binary_semaphore done_{0};
  std::mutex lock_;
  std::optional<nlohmann::json> result_;
  bool finished_ = false;
};

} // namespace orv
