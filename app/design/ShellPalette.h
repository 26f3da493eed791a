#pragma once

#include "app/design/AppColor.h"

namespace orv {

// The main window's colours by the role they play in its shell; each is one of the shared
// colour tokens, so the shell follows the appearance with the rest of the application.
struct ShellPalette {
  static const DynamicColor& windowBackground() { return AppColor::background; }
  static const DynamicColor& pageBackground() { return AppColor::surface; }
  static const DynamicColor& cardFill() { return AppColor::surfaceSecondary; }
  static const DynamicColor& pressedFill() { return AppColor::surfaceTertiary; }
  static const DynamicColor& border() { return AppColor::border; }
  static const DynamicColor& accent() { return AppColor::accent; }
  static const DynamicColor& primaryText() { return AppColor::textPrimary; }
  static const DynamicColor& secondaryText() { return AppColor::textSecondary; }
  static const DynamicColor& tertiaryText() { return AppColor::textTertiary; }
  static const DynamicColor& iconColour() { return AppColor::textBody; }
  static const DynamicColor& red() { return AppColor::danger; }    // "#EF4444"
  static const DynamicColor& amber() { return AppColor::warning; } // "#F59E0B"
};

} // namespace orv
