/*
 * Shows one palette-coloured symbol in a fixed square that mouse events pass through, resolving
 * the colour on each paint so that setColour only has to store it and repaint.
 */
#include "app/settings/views/SettingsGlyph.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"

#include <QPainter>

#include <cmath>

namespace orv {

SettingsGlyph::SettingsGlyph(std::string name, double points, PaletteColor colour, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), points_(points), colour_(std::move(colour)) {
  // Rounded up so a fractional size still fits: 10.5 gives 11.
  const int side = int(std::ceil(points));
  setFixedSize(side, side);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SettingsGlyph::setColour(PaletteColor colour) {
  colour_ = std::move(colour);
  update();
}

void SettingsGlyph::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  SymbolGlyph::draw(painter, name_, QRectF(rect()), points_ * 0.85, QFont::Normal,
                    colour_.resolved(Palette::isDark(*this)));
}

} // namespace orv
