/*
 * Paints a rounded square with the named symbol over it. Both colours are resolved at each paint,
 * so a repaint picks up a change between light and dark, and mouse events pass through to the
 * widget beneath.
 */
#include "app/settings/views/SettingsSymbol.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {

SettingsSymbol::SettingsSymbol(std::string name, QWidget* parent)
    : QWidget(parent), name_(std::move(name)) {
  setFixedSize(42, 42);
  setAccessibleName({});
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SettingsSymbol::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool dark = Palette::isDark(*this);
  QPainterPath square;
  square.addRoundedRect(QRectF(rect()), 9, 9);
  painter.fillPath(square, Palette::panelFill.resolved(dark));
  SymbolGlyph::draw(painter, name_, QRectF(rect()), 20, QFont::Normal,
                    Palette::textPrimary.resolved(dark));
}

} // namespace orv
