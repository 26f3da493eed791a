/*
 * Pairs each of the note screen's colours with a light and a dark value, and turns them into what
 * Qt needs. A caller asks isDark about a widget, resolves a pair with the answer, then paints with
 * the colour or passes it through css.
 */
#include "app/notes/detail/views/AppPalette.h"

#include <QWidget>

namespace orv {

namespace {
QColor grey(double v, double a = 1) {
  return QColor::fromRgbF(v, v, v, a);
}
QColor rgb(double r, double g, double b, double a = 1) {
  return QColor::fromRgbF(r, g, b, a);
}
} // namespace

const PaletteColor AppPalette::pageBackground{grey(1), grey(0.067)};
const PaletteColor AppPalette::fieldFill{rgb(0.969, 0.973, 0.957), grey(0)};
const PaletteColor AppPalette::cardFill{rgb(0.918, 0.929, 0.906), grey(0.133)};
const PaletteColor AppPalette::chipFill{rgb(0.945, 0.953, 0.937), grey(0.102)};
const PaletteColor AppPalette::cardBorder{rgb(0.2, 0.239, 0.149, 0.1), grey(1, 0.1)};
const PaletteColor AppPalette::textPrimary{grey(0.071), grey(1)};
const PaletteColor AppPalette::textSecondary{grey(0.4), grey(0.533)};
const PaletteColor AppPalette::textTertiary{grey(0.6), grey(0.4)};
const PaletteColor AppPalette::iconTint{grey(0.071, 0.8), grey(1, 0.8)};
const PaletteColor AppPalette::accent{rgb(0.459, 0.737, 0.051), rgb(0.745, 0.949, 0.392)};
const PaletteColor AppPalette::amber{QColor("#F59E0B"), QColor("#F59E0B")};

QFont AppPalette::font(double points, QFont::Weight weight) {
  // Sizes are in points of the window's geometry, which draws one point per pixel.
  QFont f;
  // Takes whole pixels, so 13.5 becomes 14, and the size does not follow the font DPI.
  f.setPixelSize(qRound(points));
  f.setWeight(weight);
  return f;
}

bool AppPalette::isDark(const QWidget& widget) {
  return widget.palette().color(QPalette::Window).lightnessF() < 0.5;
}

QString AppPalette::css(const QColor& c) {
  // Channels go out as 0 to 255 and alpha as a fraction: the light cardBorder gives
  // rgba(51,61,38,0.1).
  return QString("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

} // namespace orv
