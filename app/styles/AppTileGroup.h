#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orv {

// The sections of the app writing styles page, in the page's order; raw values 0 to 8.
enum class AppTileGroup { email, messaging, ai, docs, code, social, planning, custom, accounts };

struct AppTileGroups {
  static const std::vector<AppTileGroup>& allCases();
  // A destination's summary label to its section (exact comparison); every other label, the
  // user's own applications' "Custom" included, gives `custom`.
  static AppTileGroup fromSummary(const std::string& summary);
  // 0 to 8; none for any other number.
  static std::optional<AppTileGroup> fromRawValue(int rawValue);
  static int rawValue(AppTileGroup group) { return static_cast<int>(group); }
  // The section's title as written ("Docs and notes"); the page shows it in capitals.
  static std::string title(AppTileGroup group);
};

} // namespace orv
