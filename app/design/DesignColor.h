#pragma once

#include "app/design/AppColor.h"

namespace orv {

// The colour tokens of the settings sheets, the style pages and the meeting finish card; each
// takes its dark value in the dark appearance.
struct DesignColor {
  static const DynamicColor ink;      // primary text
  static const DynamicColor accent;   // chosen styles, avatars, chips, the finish card's marks
  static const DynamicColor muted;    // section headings
  static const DynamicColor hairline; // thin borders
  static const DynamicColor outline;  // dashed drop outlines, unticked boxes
  static const DynamicColor surface;  // text fields, rows, small controls
};

} // namespace orv
