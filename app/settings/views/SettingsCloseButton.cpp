/*
 * Paints a fixed 28-point round button with an "xmark" symbol at its centre and runs the callback
 * it was given on each click, Escape included.
 */
#include "app/settings/views/SettingsCloseButton.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"

#include <QPainter>

namespace orv {

SettingsCloseButton::SettingsCloseButton(std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent) {
  setFixedSize(28, 28);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName("Close Settings");
  setShortcut(QKeySequence(Qt::Key_Escape));
  // The connection owns the callback, which may be empty: it is tested first because calling an
  // empty std::function throws.
  connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
    if (action)
      action();
  });
}

void SettingsCloseButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool dark = Palette::isDark(*this);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Palette::surface.resolved(dark));
  painter.drawEllipse(QRectF(rect()));
  SymbolGlyph::draw(painter, "xmark", QRectF(rect()), 12, QFont::Normal,
                    Palette::textPrimary.resolved(dark));
}

} // namespace orv
