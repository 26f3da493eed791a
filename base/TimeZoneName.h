#pragma once

#include <string>

namespace orv {

// The IANA name of the current time zone ("Europe/Berlin"), read anew on every call: the TZ
// variable when it names a known zone (":Zone" and zoneinfo paths accepted), else the target of
// /etc/localtime, else /etc/timezone, else ICU's detection, else "UTC".
class TimeZoneName {
public:
  static std::string current();
  // True when ICU knows the zone name.
  static bool isKnown(const std::string& name);
};

} // namespace orv
