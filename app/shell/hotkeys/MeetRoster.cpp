/*
 * Merges two rosters, comparing names by their lowercased form: kept Ana with fresh ANA, Bo, bo
 * gives Ana, Bo.
 */
#include "app/shell/hotkeys/MeetRoster.h"

#include "base/TextFolding.h"

namespace orv {

MeetRoster MeetRoster::merging(const MeetRoster& kept, const MeetRoster& fresh) {
  MeetRoster merged;
  std::set<std::string> seen;
  auto add = [&](const std::string& name) {
    if (seen.insert(TextFolding::lowercased(name)).second)
      merged.others.push_back(name);
  };
  // Kept names bypass the duplicate test, so two that differ only in case both stay.
  for (const auto& name : kept.others) {
    seen.insert(TextFolding::lowercased(name));
    merged.others.push_back(name);
  }
  for (const auto& name : fresh.others)
    add(name);
  merged.you = kept.you ? kept.you : fresh.you;
  merged.confident = kept.confident;
  merged.confident.insert(fresh.confident.begin(), fresh.confident.end());
  return merged;
}

} // namespace orv
