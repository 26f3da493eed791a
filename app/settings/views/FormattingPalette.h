#pragma once

#include "app/dictation/take/views/PaletteColor.h"

#include <QString>

class QWidget;

namespace orv {

// The formatting page's colours beyond the shared palette.
struct FormattingPalette {
  static const PaletteColor field;   // text fields, chips and the menu button
  static const PaletteColor warning; // "#F59E0B" in both appearances
  // "color: #aarrggbb" for a label in the widget's appearance.
  static QString textStyle(const QWidget& widget, const PaletteColor& color);
};

} // namespace orv
