#pragma once

#include "base/Clock.h"

#include <optional>
#include <string>

namespace orv {

class SettingsStore;

// The settings store's one form of a date (the store has no date type): seconds since 1970, a
// double.
class SettingsDate {
public:
  static void set(SettingsStore& settings, const std::string& key, WallTime date);
  // Nothing when the key is absent or not a number.
  static std::optional<WallTime> get(const SettingsStore& settings, const std::string& key);
};

} // namespace orv
