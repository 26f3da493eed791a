#pragma once

#include "app/design/AppColor.h"
#include "app/design/AppFont.h"

namespace orv {

// The account screens' names for the shared colour and font tokens; each is the same value as
// the token it names, never a copy.
struct Theme {
  static constexpr const DynamicColor& background = AppColor::background;
  static constexpr const DynamicColor& surface = AppColor::surface;
  static constexpr const DynamicColor& fieldFill = AppColor::surfaceTertiary;
  static constexpr const DynamicColor& cardFill = AppColor::surfaceSecondary;
  static constexpr const DynamicColor& accent = AppColor::accent;
  static constexpr const DynamicColor& primaryText = AppColor::textPrimary;
  static constexpr const DynamicColor& secondaryText = AppColor::textSecondary;
  static constexpr const DynamicColor& tertiaryText = AppColor::textTertiary;
  static constexpr const DynamicColor& hairline = AppColor::border;
  static constexpr const DynamicColor& error = AppColor::danger;
  // The onboarding scenes' names for the same tokens.
  static constexpr const DynamicColor& lime = AppColor::accent;
  static constexpr const DynamicColor& subtleFill = AppColor::surfaceSecondary;
  static constexpr const DynamicColor& well = AppColor::surfaceTertiary;
  static constexpr const DynamicColor& ink = AppColor::textPrimary;
  static constexpr const DynamicColor& ink80 = AppColor::textBody;
  static constexpr const DynamicColor& red = AppColor::danger;
  static constexpr FontToken titleFont = AppFont::title;
  static constexpr FontToken headlineFont = AppFont::bodySemibold;
  static constexpr FontToken captionFont = AppFont::caption;
};

} // namespace orv
