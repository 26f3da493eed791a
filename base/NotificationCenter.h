#pragma once

#include "base/Executor.h"
#include "base/Notification.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orv {

// Named notifications across the application ("startMeeting", "stopMeeting", "notesDidChange").
// post() returns at once; observers run later on the centre's executor (the main executor for
// the default centre), in the order they were added. An observer removed before a delivery
// runs is not called, even when the notification was posted before the removal.
class NotificationCenter {
public:
  using Observer = std::function<void(const Notification&)>;
  using Token = uint64_t;

  static NotificationCenter& defaultCenter(); // delivers on MainExecutor::shared()

  explicit NotificationCenter(Executor& executor);
  ~NotificationCenter();
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // An empty name observes every notification.
  Token addObserver(const std::string& name, Observer observer);
  void removeObserver(Token token);
  void post(const std::string& name, nlohmann::json object = nullptr,
            nlohmann::json userInfo = nullptr);

private:
  struct State;
  Executor& executor_;
  std::shared_ptr<State> state_;
};

} // namespace orv
