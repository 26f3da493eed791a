#pragma once

#include "app/dictation/take/views/PaletteColor.h"

#include <QFont>

class QWidget;

namespace orv {

// The note screen's adaptive colours, by role, with their light and dark values, and the
// system font at the sizes the screen uses.
struct AppPalette {
  static const PaletteColor pageBackground;
  static const PaletteColor fieldFill;
  static const PaletteColor cardFill;
  static const PaletteColor chipFill;
  static const PaletteColor cardBorder;
  static const PaletteColor textPrimary;
  static const PaletteColor textSecondary;
  static const PaletteColor textTertiary;
  static const PaletteColor iconTint;
  static const PaletteColor accent;
  static const PaletteColor amber; // "#F59E0B"

  static QFont font(double points, QFont::Weight weight = QFont::Normal);
  // Whether `widget` draws in the dark appearance (its palette's window colour is dark).
  static bool isDark(const QWidget& widget);
  // "rgba(...)" for style sheets.
  static QString css(const QColor& colour);
};

} // namespace orv
