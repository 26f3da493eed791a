/*
 * Converts wall-clock instants to and from whole-second ISO 8601 text and stores that text under
 * keys of JSON objects. Reading ends in parse: required and optional look up the key and call
 * decode, which checks that the value is text before parsing it. Writing goes through format,
 * which both put overloads reach. No state is kept between calls.
 */
#include "common/MeetingDateCoding.h"

#include <chrono>
#include <cstdio>

namespace orv {

namespace {

namespace chr = std::chrono;

constexpr std::string_view typeName = "Date";

// Reads `count` decimal digits at `pos`; nothing when any of them is not a digit.
std::optional<int> digits(std::string_view text, size_t pos, size_t count) {
  // Checking the bounds here lets parse ask for digits at fixed positions before it knows how long
  // the text is.
  if (pos + count > text.size())
    return std::nullopt;
  int value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9')
      return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool separatorAt(std::string_view text, size_t pos, char c) {
  return pos < text.size() && text[pos] == c;
}

// The zone suffix as seconds east of UTC: "Z" or "+hh:mm" / "-hh:mm".
std::optional<int> zoneOffset(std::string_view zone) {
  if (zone == "Z")
    return 0;
  if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':')
    return std::nullopt;
  auto h = digits(zone, 1, 2);
  auto m = digits(zone, 4, 2);
  if (!h || !m || *h > 23 || *m > 59)
    return std::nullopt;
  // "+05:30" gives 5 * 3600 + 30 * 60 = 19800 and "-05:30" gives -19800, as the sign covers the
  // minutes too.
  int offset = *h * 3600 + *m * 60;
  return zone[0] == '-' ? -offset : offset;
}

} // namespace

std::string MeetingDateCoding::format(WallTime date) {
  // Floor rather than truncation keeps times before 1970 in the right second: half a second before
  // the epoch gives 23:59:59 on 31 December 1969, not midnight. The floor to days likewise keeps
  // secs - day from going negative.
  auto secs = chr::floor<chr::seconds>(date);
  auto day = chr::floor<chr::days>(secs);
  chr::year_month_day ymd(day);
  chr::hh_mm_ss<chr::seconds> time(secs - day);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(ymd.year()),
                unsigned(ymd.month()), unsigned(ymd.day()), int(time.hours().count()),
                int(time.minutes().count()), int(time.seconds().count()));
  return buf;
}

std::optional<WallTime> MeetingDateCoding::parse(std::string_view text) {
  auto y = digits(text, 0, 4);
  auto mo = digits(text, 5, 2);
  auto d = digits(text, 8, 2);
  auto h = digits(text, 11, 2);
  auto mi = digits(text, 14, 2);
  auto s = digits(text, 17, 2);
  if (!y || !mo || !d || !h || !mi || !s || !separatorAt(text, 4, '-') ||
      !separatorAt(text, 7, '-') || !separatorAt(text, 10, 'T') || !separatorAt(text, 13, ':') ||
      !separatorAt(text, 16, ':'))
    return std::nullopt;
  // substr throws when the start is past the end, but the seconds digits at 17 and 18 were found,
  // so the text has at least 19 characters. Text that ends there leaves an empty zone, which
  // zoneOffset rejects.
  auto offset = zoneOffset(text.substr(19));
  chr::year_month_day ymd{chr::year(*y), chr::month(unsigned(*mo)), chr::day(unsigned(*d))};
  if (!offset || !ymd.ok() || *h > 23 || *mi > 59 || *s > 59)
    return std::nullopt;
  // Local time less its offset is UTC: 10:30:00+01:00 becomes 09:30:00.
  auto secs = chr::sys_days(ymd).time_since_epoch() + chr::hours(*h) + chr::minutes(*mi) +
              chr::seconds(*s) - chr::seconds(*offset);
  // Years 0000 to 9999 fit in seconds; the platform's clock holds a narrower span.
  if (secs < chr::ceil<chr::seconds>(WallTime::min()).time_since_epoch() ||
      secs > chr::floor<chr::seconds>(WallTime::max()).time_since_epoch())
    return std::nullopt;
  return WallTime(chr::duration_cast<WallTime::duration>(secs));
}

WallTime MeetingDateCoding::decode(const JsonReader& r) {
  const auto& v = r.json();
  if (v.is_null())
    r.valueNotFound(typeName);
  if (!v.is_string())
    r.typeMismatch(typeName);
  auto date = parse(v.get_ref<const std::string&>());
  // The dereference below relies on dataCorrupted not returning.
  if (!date)
    r.dataCorrupted("Expected date string to be ISO8601-formatted.");
  return *date;
}

WallTime MeetingDateCoding::required(const JsonReader& r, std::string_view key) {
  const auto* v = r.find(key);
  if (!v)
    r.keyNotFound(key);
  return decode(JsonReader(*v, r.pathTo(key)));
}

std::optional<WallTime> MeetingDateCoding::optional(const JsonReader& r, std::string_view key) {
  const auto* v = r.find(key);
  // A missing key and a null both mean no date, but a malformed value still fails in decode.
  if (!v || v->is_null())
    return std::nullopt;
  return decode(JsonReader(*v, r.pathTo(key)));
}

void MeetingDateCoding::put(JsonWriter& w, std::string_view key, WallTime date) {
  w.json()[std::string(key)] = format(date);
}

void MeetingDateCoding::put(JsonWriter& w, std::string_view key,
                            const std::optional<WallTime>& date) {
  // With no date the key is left untouched, so no null is stored.
  if (date)
    put(w, key, *date);
}

} // namespace orv
