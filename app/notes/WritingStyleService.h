#pragma once

#include "app/notes/WritingStyle.h"
#include "base/ObservedValue.h"
#include "base/SettingsStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class APIClient;

// The user's writing styles and the active one, loaded once from the settings store at
// creation. Loading is all or nothing: one malformed style leaves the list as it was. Main
// thread only.
class WritingStyleService {
public:
  static constexpr const char* storageKey = "writingStyles";            // UTF-8 JSON bytes
  static constexpr const char* activeStyleKey = "activeWritingStyleId"; // UUID text
  static constexpr int64_t maxEditHistory = 50; // bound of a style's edits (not applied on load)

  explicit WritingStyleService(SettingsStore& defaults);
  virtual ~WritingStyleService() = default;

  ObservedValue<std::vector<WritingStyle>> styles;
  ObservedValue<std::optional<std::string>> activeStyleId; // canonical UUID text
  // Set by the container after construction; nothing asks the backend for styles yet.
  APIClient* apiClient = nullptr;

  virtual void loadStyles();

private:
  SettingsStore& defaults_;
};

} // namespace orv
