/*
 * Defines the colour table as light and dark pairs, builds fonts at pixel sizes, and decides from
 * a widget's own palette which half of a pair applies. The colours are built during static
 * initialisation, so static objects in other source files must not read them while being
 * constructed.
 */
#include "app/dictation/take/views/Palette.h"

#include <QWidget>

namespace orv {
namespace {

// Components run from 0 to 1, as does the opacity, which is full unless given: 0.067 is about 17
// of 255.
QColor grey(double v, double a = 1) {
  return QColor::fromRgbF(float(v), float(v), float(v), float(a));
}
QColor rgb(double r, double g, double b, double a = 1) {
  return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

} // namespace

// In each pair the light value comes first and the dark value second.
const PaletteColor Palette::surface{grey(1), grey(0.067)};
const PaletteColor Palette::accent{rgb(0.459, 0.737, 0.051), rgb(0.745, 0.949, 0.392)};
const PaletteColor Palette::mutedText{grey(0.4), grey(0.533)};
const PaletteColor Palette::shadow{rgb(0.149, 0.188, 0.122, 0.12), grey(0, 0.35)};
const PaletteColor Palette::track{rgb(0.945, 0.953, 0.937), grey(0.102)};
// White in both appearances; only the opacity differs, since a strong white edge would glare on a
// dark surface.
const PaletteColor Palette::highlight{grey(1, 0.7), grey(1, 0.06)};
const PaletteColor Palette::primaryText{grey(0.071), grey(1)};
const PaletteColor Palette::quietBorder{rgb(0.2, 0.239, 0.149, 0.1), grey(1, 0.1)};
const PaletteColor Palette::error{QColor("#EF4444"), QColor("#EF4444")};
const PaletteColor Palette::textPrimary{grey(0.071), grey(1)};
const PaletteColor Palette::textSecondary{grey(0.4), grey(0.533)};
const PaletteColor Palette::textTertiary{grey(0.6), grey(0.4)};
const PaletteColor Palette::iconGrey{grey(0.4), grey(0.533)};
const PaletteColor Palette::cardSurface{rgb(0.945, 0.953, 0.937), grey(0.102)};
const PaletteColor Palette::chipSurface{grey(1), grey(0.067)};
const PaletteColor Palette::hairline{rgb(0.2, 0.239, 0.149, 0.1), grey(1, 0.1)};
const PaletteColor Palette::panelFill{rgb(0.918, 0.929, 0.906), grey(0.133)};
const PaletteColor Palette::danger{QColor("#EF4444"), QColor("#EF4444")};
const PaletteColor Palette::dimGrey{grey(0.4), grey(0.533)};

QFont Palette::font(double points, QFont::Weight weight) {
  // Sizes are in points of the panel's geometry, which draws one point per pixel.
  QFont f;
  // Pixel sizes are whole numbers, so 11.5 becomes 12. A size that rounds to 0 is not valid for
  // Qt.
  f.setPixelSize(qRound(points));
  f.setWeight(weight);
  return f;
}

QFont Palette::caption() {
  return font(11, QFont::Normal);
}

QFont Palette::captionMedium() {
  return font(11, QFont::Medium);
}

bool Palette::isDark(const QWidget& widget) {
  // Lightness runs from 0 to 255, so a window colour at 127 counts as dark and one at 128 as
  // light.
  return widget.palette().color(QPalette::Window).lightness() < 128;
}

} // namespace orv
