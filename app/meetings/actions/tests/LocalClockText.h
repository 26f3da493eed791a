#pragma once

#include "base/Clock.h"

#include <ctime>
#include <string>

namespace orv::test {

// "Thu 17 15:30": the local weekday, day of the month and clock of a moment.
inline std::string localClockText(WallTime t) {
  const std::time_t s = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&s, &local);
  char text[32];
  std::strftime(text, sizeof text, "%a %d %H:%M", &local);
  return text;
}

} // namespace orv::test
