/*
 * Holds the colours as pairs and turns a pair into one concrete colour for a given widget, asking
 * the shared palette whether that widget is dark. Fonts go through the same shared palette.
 */
#include "app/notes/recording/views/RecordingPalette.h"

#include "app/dictation/take/views/Palette.h"

#include <QWidget>

namespace orv {
namespace {
QColor rgb(double r, double g, double b, double a = 1) {
  return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}
QColor grey(double v, double a = 1) {
  return rgb(v, v, v, a);
}
} // namespace

// In each pair the light value comes first and the dark one second.
const PaletteColor RecordingPalette::fieldFill{rgb(0.969, 0.973, 0.957), grey(0)};
const PaletteColor RecordingPalette::chipFill{rgb(0.945, 0.953, 0.937), grey(0.102)};
const PaletteColor RecordingPalette::cardBorder{rgb(0.2, 0.239, 0.149, 0.1), grey(1, 0.1)};
const PaletteColor RecordingPalette::textPrimary{grey(0.071), grey(1)};
const PaletteColor RecordingPalette::textSecondary{grey(0.4), grey(0.533)};
const PaletteColor RecordingPalette::accent{rgb(0.459, 0.737, 0.051), rgb(0.745, 0.949, 0.392)};
const PaletteColor RecordingPalette::red{QColor("#EF4444"), QColor("#EF4444")};

QColor RecordingPalette::resolve(const PaletteColor& colour, const QWidget& widget,
                                 double opacity) {
  QColor c = colour.resolved(Palette::isDark(widget));
  // The opacity multiplies the colour's own alpha instead of replacing it: the hairline colour
  // with alpha 0.1, resolved at 0.5, ends at 0.05.
  c.setAlphaF(float(c.alphaF() * opacity));
  return c;
}

QFont RecordingPalette::font(double points, QFont::Weight weight, bool rounded) {
  QFont f = Palette::font(points, weight);
  if (rounded)
    f.setStyleHint(QFont::SansSerif);
  return f;
}

} // namespace orv
