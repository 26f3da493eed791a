#pragma once

#include "app/design/AppColor.h"
#include "app/design/AppFont.h"

namespace orv {

// The theme the agent views draw with, by role: each role is one of the shared colour and font
// tokens, so the views follow the application's light or dark appearance with the rest.
struct AppTheme {
  static const DynamicColor& primaryText() { return AppColor::textPrimary; }
  static const DynamicColor& secondaryText() { return AppColor::textSecondary; }
  static const DynamicColor& tertiaryText() { return AppColor::textTertiary; }
  static const DynamicColor& raisedFill() { return AppColor::surface; }
  static const DynamicColor& subtleFill() { return AppColor::border; }
  static const DynamicColor& outline() { return AppColor::borderStrong; }
  static const DynamicColor& greenAccent() { return AppColor::accent; }
  static const DynamicColor& pageBackground() { return AppColor::background; }
  static const DynamicColor& inputBackground() { return AppColor::surfaceSecondary; }
  static const DynamicColor& errorText() { return AppColor::danger; }

  static constexpr FontToken bold20 = AppFont::title;
  static constexpr FontToken semibold14 = AppFont::bodySemibold;
  static constexpr FontToken medium14 = AppFont::bodyMedium;
  static constexpr FontToken regular14 = AppFont::body;
  static constexpr FontToken medium11 = AppFont::captionMedium;
  static constexpr FontToken regular11 = AppFont::caption;
};

} // namespace orv
