/*
 * Converts between wall-clock times and UTC text ending in "Z", with milliseconds written out by
 * format() and optional for parse().
 */
#include "server/IsoTime.h"

#include <cstdio>
#include <ctime>

namespace orv {

std::string IsoTime::format(WallTime t) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  auto secs = static_cast<time_t>(ms / 1000);
  int millis = static_cast<int>(ms % 1000);
  // Division rounds toward zero, so times before 1970 borrow a second: -1 ms becomes second -1 and
  // 999 ms, shown as 1969-12-31T23:59:59.999Z.
  if (millis < 0) {
    millis += 1000;
    --secs;
  }
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  return buf;
}

int64_t IsoTime::unixSeconds(WallTime t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

std::optional<WallTime> IsoTime::parse(const std::string& text) {
  std::tm tm{};
  int millis = 0;
  char tail[8] = {};
  int n = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                  &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &n) != 6)
    return std::nullopt;
  // `n` is where the seconds ended; fields may be shorter than their widths, so the offset isn't
  // fixed. ".250Z" adds 250 ms, while ".5Z" is refused for its length.
  std::string rest = text.substr(static_cast<size_t>(n));
  if (rest.size() == 5 && rest[0] == '.' &&
      std::sscanf(rest.c_str(), ".%3d%1s", &millis, tail) == 2 && tail[0] == 'Z') {
  } else if (rest != "Z") {
    return std::nullopt;
  }
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  // timegm() reads the fields as UTC, whatever the machine's time zone.
  time_t secs = timegm(&tm);
  return WallTime(std::chrono::seconds(secs)) + std::chrono::milliseconds(millis);
}

} // namespace orv
