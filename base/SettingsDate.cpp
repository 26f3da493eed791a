#include "base/SettingsDate.h"

#include "base/SettingsStore.h"

namespace orv {

void SettingsDate::set(SettingsStore& settings, const std::string& key, WallTime date) {
  settings.set(key, std::chrono::duration<double>(date.time_since_epoch()).count());
}

std::optional<WallTime> SettingsDate::get(const SettingsStore& settings, const std::string& key) {
  auto value = settings.number(key);
  if (!value)
    return std::nullopt;
  return wallTimeFromSeconds(*value);
}

} // namespace orv
