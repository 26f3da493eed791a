#include "app/styles/AppTileGroup.h"

#include <map>

namespace orv {

const std::vector<AppTileGroup>& AppTileGroups::allCases() {
  using G = AppTileGroup;
  static const std::vector<AppTileGroup> all{G::email,    G::messaging, G::ai,
                                             G::docs,     G::code,      G::social,
                                             G::planning, G::custom,    G::accounts};
  return all;
}

AppTileGroup AppTileGroups::fromSummary(const std::string& summary) {
  using G = AppTileGroup;
  static const std::map<std::string, AppTileGroup> bySummary{
      {"Email prose", G::email},  {"Short message", G::messaging}, {"Task prompt", G::ai},
      {"Cleanup only", G::docs},  {"Issue or comment", G::code},   {"Coding prompt", G::code},
      {"Public post", G::social}, {"Calendar entry", G::planning}, {"Task line", G::planning}};
  auto it = bySummary.find(summary);
  return it == bySummary.end() ? G::custom : it->second;
}

std::optional<AppTileGroup> AppTileGroups::fromRawValue(int rawValue) {
  if (rawValue < 0 || rawValue > 8)
    return std::nullopt;
  return static_cast<AppTileGroup>(rawValue);
}

std::string AppTileGroups::title(AppTileGroup group) {
  switch (group) {
  case AppTileGroup::email:
    return "Email";
  case AppTileGroup::messaging:
    return "Messaging";
  case AppTileGroup::ai:
    return "AI";
  case AppTileGroup::docs:
    return "Docs and notes";
  case AppTileGroup::code:
    return "Code";
  case AppTileGroup::social:
    return "Social";
  case AppTileGroup::planning:
    return "Calendars and tasks";
  case AppTileGroup::custom:
    return "Apps you added";
  case AppTileGroup::accounts:
    return "Accounts";
  }
  return "";
}

} // namespace orv
