#pragma once

#include "app/dictation/take/views/PaletteColor.h"

#include <QFont>

class QWidget;

namespace orv {

// The full-screen recording's colours (the application palette's values, light and dark) and
// fonts. A widget draws in the dark values when its window colour is dark.
struct RecordingPalette {
  static const PaletteColor fieldFill; // the screen's surface
  static const PaletteColor chipFill;
  static const PaletteColor cardBorder; // hairlines
  static const PaletteColor textPrimary;
  static const PaletteColor textSecondary;
  static const PaletteColor accent;
  static const PaletteColor red; // "#EF4444" in both appearances

  static QColor resolve(const PaletteColor& colour, const QWidget& widget, double opacity = 1);
  // System font at `points` (one point per pixel); `rounded` for the timer and percentage.
  static QFont font(double points, QFont::Weight weight, bool rounded = false);
};

} // namespace orv
