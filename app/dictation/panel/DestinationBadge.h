#pragma once

#include <optional>
#include <string>

namespace orv {

// The destination badge drawn beside the pill: where the take is going and in which tone.
struct DestinationBadge {
  struct Model {
    std::string appName;
    std::optional<std::string> host;
    std::optional<std::string> toneLabel;
    bool operator==(const Model&) const = default;
  };
};

} // namespace orv
