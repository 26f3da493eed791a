#pragma once

#include "app/design/Rgba.h"

namespace orv {

// A colour resolved at drawing time from the appearance it is drawn in.
struct DynamicColor {
  Rgba light;
  Rgba dark;
  Rgba resolved(bool darkAppearance) const { return darkAppearance ? dark : light; }
};

// The shared colour tokens of every view.
struct AppColor {
  static const DynamicColor background;
  static const DynamicColor surface;
  static const DynamicColor surfaceSecondary;
  static const DynamicColor surfaceTertiary;
  static const DynamicColor accent;
  static const DynamicColor gold;
  static const DynamicColor textPrimary;
  static const DynamicColor textSecondary;
  static const DynamicColor textBody;
  static const DynamicColor textTertiary;
  static const DynamicColor textMuted;
  // Controls drawn on a light surface that must be seen: an off switch's track, a resting
  // scroll thumb (3:1 at least against white).
  static const DynamicColor controlTrack;
  static const DynamicColor danger;  // fixed "#EF4444"
  static const DynamicColor warning; // fixed "#F59E0B"
  static const DynamicColor success; // fixed "#22C55E"
  static const DynamicColor border;
  static const DynamicColor borderStrong;
  static const DynamicColor shadow;
  static const DynamicColor glass;
};

} // namespace orv
