/*
 * Defines the colours of the notice cards, mostly as pairs with the light appearance first and the
 * dark one second, with channels and opacity from 0 to 1. They are built at program start, so a
 * static initialiser in another source file cannot count on them being ready.
 */
#include "app/notices/views/NoticePalette.h"

namespace orv {
namespace {

QColor noticeGrey(double g, double a = 1) {
  return QColor::fromRgbF(float(g), float(g), float(g), float(a));
}
QColor noticeRgb(double r, double g, double b, double a = 1) {
  return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

} // namespace

const PaletteColor NoticePalette::windowBackground{noticeGrey(1), noticeGrey(0.067)};
const PaletteColor NoticePalette::primaryText{noticeGrey(0.071), noticeGrey(1)};
const PaletteColor NoticePalette::dimGrey{noticeGrey(0.4), noticeGrey(0.533)};
const PaletteColor NoticePalette::accent{noticeRgb(0.459, 0.737, 0.051),
                                         noticeRgb(0.745, 0.949, 0.392)};
// One tenth opaque in both appearances, so the line tints whatever lies beneath it.
const PaletteColor NoticePalette::hairline{noticeRgb(0.2, 0.239, 0.149, 0.1), noticeGrey(1, 0.1)};
const PaletteColor NoticePalette::cardShadow{noticeRgb(0.149, 0.188, 0.122, 0.12),
                                             noticeGrey(0, 0.35)};
const PaletteColor NoticePalette::controlFill{noticeRgb(0.918, 0.929, 0.906), noticeGrey(0.133)};
const QColor NoticePalette::buttonText = noticeRgb(0.07, 0.07, 0.08);
const QColor NoticePalette::errorText = noticeRgb(1.0, 0.35, 0.35);

} // namespace orv
