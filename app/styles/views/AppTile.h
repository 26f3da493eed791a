#pragma once

#include "app/dictation/destination/AppStyleGuide.h"
#include "app/styles/AppTileGroup.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// One tile of the app writing styles page: a destination (an application or a site, with the
// sites folded into it), or an integration account that belongs to no destination.
struct AppTile {
  std::string id; // the destination's id, or "account:" and the plugin's id
  std::string name;
  AppTileGroup group = AppTileGroup::custom;
  std::optional<AppStyleGuide::Destination> destination; // none for an account tile
  std::vector<std::string> linkedIds;                    // folded sites, ascending
  std::vector<std::string> accountIds;                   // plugin ids, in order
  std::optional<std::string> asset;                      // the tile's picture
  bool operator==(const AppTile&) const = default;
};

} // namespace orv
