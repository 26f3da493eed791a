#pragma once

#include "app/dictation/take/views/PaletteColor.h"

namespace orv {

// The colours of the notice cards, light and dark.
struct NoticePalette {
  static const PaletteColor windowBackground;
  static const PaletteColor primaryText;
  static const PaletteColor dimGrey;
  static const PaletteColor accent;
  static const PaletteColor hairline;
  static const PaletteColor cardShadow;
  static const PaletteColor controlFill;
  static const QColor buttonText; // near-black on the accent, in both appearances
  static const QColor errorText;
};

} // namespace orv
