#include "base/SyntheticKeyEvents.h"

#include <algorithm>

namespace orv {
namespace {

// The desktop hands our own keys back within milliseconds; a longer wait means they were lost.
constexpr std::chrono::seconds kExpiry{2};

} // namespace

SyntheticKeyEvents& SyntheticKeyEvents::shared() {
  static SyntheticKeyEvents events;
  return events;
}

void SyntheticKeyEvents::expect(int keycode, bool press) {
  std::lock_guard lock(mutex_);
  expected_.push_back({keycode, press, std::chrono::steady_clock::now()});
}

bool SyntheticKeyEvents::consume(int keycode, bool press) {
  std::lock_guard lock(mutex_);
  const auto now = std::chrono::steady_clock::now();
  while (!expected_.empty() && now - expected_.front().at > kExpiry)
    expected_.pop_front();
  auto it = std::find_if(expected_.begin(), expected_.end(), [&](const Expected& e) {
    return e.keycode == keycode && e.press == press;
  });
  if (it == expected_.end())
    return false;
  expected_.erase(it);
  return true;
}

} // namespace orv
