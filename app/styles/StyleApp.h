#pragma once

#include "base/SettingsStore.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// An application that can be given a writing style of its own: the keys a style for it is
// mapped to (bundle identifiers and web hosts, never empty) and what its icon is found by.
struct StyleApp {
  std::string name;
  std::vector<std::string> ids;
  std::optional<std::string> bundleId;
  std::optional<std::string> host;
  bool operator==(const StyleApp&) const = default;

  // The identity: the first key.
  const std::string& id() const { return ids.front(); }

  // WhatsApp, Gmail, Slack and Notes, in that order (the onboarding's style step); WhatsApp
  // takes the chat-export samples.
  static const std::vector<StyleApp>& builtIn();
  // The built-in list, then the applications the first-use question remembered
  // ("firstUseStyleApps.v1") that are not built in, by name in case-insensitive order. Read
  // afresh at every call.
  static std::vector<StyleApp> all(const SettingsStore& defaults);
};

} // namespace orv
