#pragma once

#include "app/dictation/panel/TakeAlerts.h"

#include <mutex>
#include <vector>

namespace orv {

// Alerts that a test answers: each is recorded and answered with `answer`.
class ScriptedTakeAlerts final : public TakeAlerts {
public:
  int show(const Alert& alert) override {
    std::lock_guard lock(mutex_);
    shown_.push_back(alert);
    return answer;
  }
  std::vector<Alert> shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
  }
  int answer = 1;

private:
  mutable std::mutex mutex_;
  std::vector<Alert> shown_;
};

} // namespace orv
