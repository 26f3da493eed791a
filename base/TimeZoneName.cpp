/*
 * Asks four sources in turn for the host's zone and takes the first non-empty answer. Each source
 * turns a failure, or a name ICU does not know, into an empty string, so a bad setting falls
 * through to the next one.
 */
#include "base/TimeZoneName.h"

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace orv {
namespace {

// "/usr/share/zoneinfo/Europe/Berlin" -> "Europe/Berlin"; other text unchanged.
std::string zoneFromPath(std::string text) {
  // The longer markers come first: "zoneinfo/" also matches in "zoneinfo/posix/Europe/Berlin" and
  // would leave "posix/Europe/Berlin".
  for (const char* marker : {"zoneinfo/posix/", "zoneinfo/right/", "zoneinfo/"}) {
    auto at = text.rfind(marker);
    if (at != std::string::npos)
      return text.substr(at + std::char_traits<char>::length(marker));
  }
  return text;
}

std::string fromEnvironment() {
  const char* tz = std::getenv("TZ");
  if (!tz || !*tz)
    return {};
  std::string name = tz;
  if (name.front() == ':')
    name.erase(0, 1);
  name = zoneFromPath(name);
  return TimeZoneName::isKnown(name) ? name : std::string();
}

std::string fromLocaltimeLink() {
  std::error_code ec;
  // The error_code overload keeps a missing file, or one that is not a link, from throwing.
  auto target = std::filesystem::read_symlink("/etc/localtime", ec);
  if (ec)
    return {};
  auto name = zoneFromPath(target.string());
  return TimeZoneName::isKnown(name) ? name : std::string();
}

std::string fromTimezoneFile() {
  std::ifstream in("/etc/timezone");
  std::string name;
  if (!std::getline(in, name))
    return {};
  while (!name.empty() && (name.back() == ' ' || name.back() == '\r'))
    name.pop_back();
  return TimeZoneName::isKnown(name) ? name : std::string();
}

std::string fromIcu() {
  // The caller owns the detected zone, hence the unique_ptr.
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
  if (!zone)
    return {};
  icu::UnicodeString id;
  zone->getID(id);
  std::string name;
  id.toUTF8String(name);
  return TimeZoneName::isKnown(name) ? name : std::string();
}

} // namespace

bool TimeZoneName::isKnown(const std::string& name) {
  // "Etc/Unknown" is ICU's name for an undetermined zone.
  if (name.empty() || name == "Etc/Unknown")
    return false;
  icu::UnicodeString canonical;
  UBool isSystem = false;
  UErrorCode status = U_ZERO_ERROR;
  icu::TimeZone::getCanonicalID(icu::UnicodeString::fromUTF8(name), canonical, isSystem, status);
  // ICU also normalises custom offsets such as "GMT+02:00", but reports them as not system zones,
  // so they are refused.
  return U_SUCCESS(status) && isSystem;
}

std::string TimeZoneName::current() {
  for (auto source : {fromEnvironment, fromLocaltimeLink, fromTimezoneFile, fromIcu}) {
    auto name = source();
    if (!name.empty())
      return name;
  }
  return "UTC";
}

} // namespace orv
