#pragma once

#include "app/dictation/take/views/PaletteColor.h"

#include <QFont>

class QWidget;

namespace orv {

// The design colours and fonts of the dictation panels, each with a light and a dark value.
// A widget draws in the dark values when its palette's window colour is dark.
struct Palette {
  static const PaletteColor surface;   // panel and card surfaces
  static const PaletteColor accent;    // the accent green
  static const PaletteColor mutedText; // secondary text grey
  static const PaletteColor shadow;    // drop shadows
  static const PaletteColor track;     // tracks and inner cards
  static const PaletteColor highlight; // the surface's top-edge highlight
  static const PaletteColor primaryText;
  static const PaletteColor quietBorder;
  static const PaletteColor error; // "#EF4444"
  static const PaletteColor textPrimary;
  static const PaletteColor textSecondary;
  static const PaletteColor textTertiary;
  static const PaletteColor iconGrey;
  static const PaletteColor cardSurface;
  static const PaletteColor chipSurface;
  static const PaletteColor hairline;
  static const PaletteColor panelFill; // detail panels, tiles and the settings pages' controls
  static const PaletteColor danger;    // "#EF4444"
  static const PaletteColor dimGrey;

  static QFont caption();       // 11 pt regular
  static QFont captionMedium(); // 11 pt medium
  static QFont font(double points, QFont::Weight weight);

  static bool isDark(const QWidget& widget);
};

} // namespace orv
