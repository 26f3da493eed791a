#pragma once

#include "app/styles/PersonStyle.h"
#include "base/SettingsStore.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The person styles and their links to destinations. This holds the styles in memory and reads
// the links from the settings; learning and storing styles is added by the styles work.
class PersonStyleStore {
public:
  static constexpr const char* linksKey = "personStyleForApp.v1";

  static PersonStyleStore& shared(); // on the standard settings store

  explicit PersonStyleStore(SettingsStore& defaults);

  void setStyles(std::vector<PersonStyle> styles);
  std::vector<PersonStyle> styles() const;

  // The style linked to a destination key, else (when the key has no link) to the id of the
  // destination the key matches.
  std::optional<PersonStyle>
  styleForDestination(const std::string& key,
                      const std::optional<std::string>& destinationId) const;

  // The settings the links are read from.
  const SettingsStore& settings() const { return defaults_; }

private:
  SettingsStore& defaults_;
  mutable std::mutex mutex_;
  std::vector<PersonStyle> styles_;
};

} // namespace orv
