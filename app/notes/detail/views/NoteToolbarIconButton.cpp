/*
 * Shows a toolbar icon whose look follows three states: enabled, hovered and busy. The setters and
 * the enter, leave and change events only store state and, where needed, ask for a repaint;
 * paintEvent() then works out fill, colour and symbol from it. A click runs the action given at
 * construction.
 */
#include "app/notes/detail/views/NoteToolbarIconButton.h"

#include "app/notes/detail/views/AppPalette.h"
#include "app/notes/detail/views/NoteSymbol.h"

#include <QEvent>
#include <QPainter>

namespace orv {

NoteToolbarIconButton::NoteToolbarIconButton(std::string icon, std::string label, PaletteColor tint,
                                             std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), icon_(std::move(icon)), tint_(std::move(tint)) {
  setFixedSize(30, 30);
  setCursor(Qt::PointingHandCursor);
  setLabel(label);
  connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
    if (action)
      action();
  });
}

void NoteToolbarIconButton::setIcon(const std::string& icon) {
  icon_ = icon;
  update();
}

void NoteToolbarIconButton::setLabel(const std::string& label) {
  label_ = label;
  setToolTip(QString::fromStdString(label));
  setAccessibleName(QString::fromStdString(label));
}

// Busy changes only the picture; clicks still run the action unless the button is disabled too.
void NoteToolbarIconButton::setBusy(bool busy) {
  isBusy_ = busy;
  update();
}

void NoteToolbarIconButton::setIsEnabled(bool enabled) {
  setEnabled(enabled);
}

void NoteToolbarIconButton::enterEvent(QEnterEvent*) {
  if (isEnabled()) {
    isHovering_ = true;
    update();
  }
}

void NoteToolbarIconButton::leaveEvent(QEvent*) {
  if (isEnabled()) {
    isHovering_ = false;
    update();
  }
}

void NoteToolbarIconButton::changeEvent(QEvent* event) {
  // leaveEvent() does nothing while the button is disabled, so the hover is dropped here.
  // Otherwise the button could look hovered when enabled again after the pointer had left.
  if (event->type() == QEvent::EnabledChange && !isEnabled())
    isHovering_ = false;
  QAbstractButton::changeEvent(event);
}

void NoteToolbarIconButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool dark = AppPalette::isDark(*this);
  if (isHovering_ && isEnabled()) {
    p.setPen(Qt::NoPen);
    p.setBrush(AppPalette::cardFill.resolved(dark));
    p.drawRoundedRect(rect(), 6, 6);
  }
  QColor colour =
      isEnabled() ? (isHovering_ ? AppPalette::textPrimary.resolved(dark) : tint_.resolved(dark))
                  : tint_.resolved(dark);
  // Scales the tint's own opacity, so a tint at 0.5 is drawn at 0.2 when disabled.
  if (!isEnabled())
    colour.setAlphaF(colour.alphaF() * 0.4);
  if (isBusy_) {
    QPen pen(colour, 1.6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    // Qt counts arc angles in sixteenths of a degree, with negative spans clockwise. This starts
    // at twelve o'clock and sweeps 270 degrees, leaving the upper left quarter open.
    p.drawArc(QRectF(9, 9, 12, 12), 90 * 16, -270 * 16);
    return;
  }
  NoteSymbol::paint(p, icon_, QRectF(8, 8, 14, 14), colour);
}

} // namespace orv
