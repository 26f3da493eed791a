#pragma once

#include <optional>
#include <string>

namespace orv {

// Where a take's text is going, as the badge beside the pill shows it: the destination's icon
// and the tone the take is written in. The view is DestinationBadgeView.
struct DestinationBadge {
  struct Model {
    std::optional<std::string> bundleId;
    std::optional<std::string> appName;
    std::optional<std::string> host;
    std::string toneLabel;
    bool operator==(const Model&) const = default;
  };
  enum class Style { notch, pill };

  // Room the notch pill keeps for the badge: 68 with a destination, else 0.
  static double reservedWidth(const std::optional<Model>& model);
  // Room the floating panel's pill adds for the badge: 64 with a destination, else 0.
  static double reservedHeight(const std::optional<Model>& model);
  // "Dictating into <host, else app name, else "app">, <tone> style".
  static std::string accessibilityLabel(const Model& model);
  static double iconSize(Style style) { return style == Style::notch ? 16 : 14; }
};

} // namespace orv
