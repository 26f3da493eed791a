/*
 * Reads the date and time at fixed positions, then an optional fraction and a required zone,
 * moving an index that must end exactly at the text's end. The calendar fields go through timegm
 * as if they were UTC, and the zone offset and fraction are applied to its result.
 */
#include "base/InternetDateTime.h"

#include <cctype>
#include <ctime>

namespace orv {
namespace {

bool internetDigits(std::string_view s, size_t at, size_t n, int& out) {
  if (at + n > s.size())
    return false;
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i])))
      return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

} // namespace

std::optional<double> parseInternetDateTime(std::string_view s) {
  int year, month, day, hour, minute, second;
  // The length is tested before s[4] is read, so no fixed index here passes the end.
  if (!internetDigits(s, 0, 4, year) || s.size() < 19 || s[4] != '-' ||
      !internetDigits(s, 5, 2, month) || s[7] != '-' || !internetDigits(s, 8, 2, day) ||
      (s[10] != 'T' && s[10] != 't') || !internetDigits(s, 11, 2, hour) || s[13] != ':' ||
      !internetDigits(s, 14, 2, minute) || s[16] != ':' || !internetDigits(s, 17, 2, second))
    return std::nullopt;
  // Second 60 lets a leap second through; timegm carries it into the next minute.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
    return std::nullopt;
  size_t i = 19;
  double fraction = 0;
  if (i < s.size() && s[i] == '.') {
    double scale = 0.1;
    size_t start = ++i;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, scale /= 10)
      fraction += (s[i] - '0') * scale;
    // A point needs at least one digit after it.
    if (i == start)
      return std::nullopt;
  }
  int offset = 0;
  if (i < s.size() && (s[i] == 'Z' || s[i] == 'z')) {
    ++i;
  } else if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    int oh, om;
    if (!internetDigits(s, i + 1, 2, oh) || i + 3 >= s.size() || s[i + 3] != ':' ||
        !internetDigits(s, i + 4, 2, om))
      return std::nullopt;
    // "14:07:00+13:00" gives 46800 seconds, which are subtracted below to reach 01:07:00 UTC.
    offset = (oh * 60 + om) * 60 * (s[i] == '-' ? -1 : 1);
    i += 6;
  } else {
    return std::nullopt;
  }
  if (i != s.size())
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = year - 1900, tm.tm_mon = month - 1, tm.tm_mday = day;
  tm.tm_hour = hour, tm.tm_min = minute, tm.tm_sec = second;
  return double(timegm(&tm) - offset) + fraction;
}

} // namespace orv
