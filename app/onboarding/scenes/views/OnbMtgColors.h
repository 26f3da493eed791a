#pragma once

#include "app/design/AppColor.h"

#include <QColor>

namespace orv {

// The meeting scenes' fixed colours, each made once, and the palette colours as the scenes
// draw them: the onboarding is dark, so a palette colour takes its dark value unless a caller
// asks for the light one.
struct OnbMtgColors {
  static const QColor& meetingLime(); // "#A3E635"
  static const QColor& meetingBlue(); // "#60A5FA"
  static QColor theme(const DynamicColor& color, bool dark = true);
  static QColor hex(const char* text);
  static QColor white(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }
  static QColor black(double opacity) { return QColor::fromRgbF(0, 0, 0, float(opacity)); }
};

} // namespace orv
