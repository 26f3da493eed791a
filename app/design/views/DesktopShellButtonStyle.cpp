/*
 * Works out the colours of a shell button from its selected, pressed and focused state and paints
 * its background and focus ring. The two painting methods save and restore the painter, so a
 * caller's pen, brush and hints survive.
 */
#include "app/design/views/DesktopShellButtonStyle.h"

#include "app/design/AppColor.h"
#include "app/design/views/QtTokens.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {

QColor DesktopShellButtonStyle::backgroundColor(bool pressed) const {
  // Selection wins over the press: a selected button keeps its wash while held down.
  if (selected) {
    QColor wash = toQColor(AppColor::accent);
    // Scales the token's own alpha instead of replacing it: an opaque accent ends at 0.14, a
    // half-transparent one at 0.07.
    wash.setAlphaF(wash.alphaF() * 0.14);
    return wash;
  }
  return pressed ? toQColor(AppColor::surfaceTertiary) : QColor(Qt::transparent);
}

QColor DesktopShellButtonStyle::labelColor() const {
  return toQColor(selected ? AppColor::accent : AppColor::textPrimary);
}

QColor DesktopShellButtonStyle::focusColor(bool focused) const {
  return focused ? toQColor(AppColor::textPrimary) : QColor(Qt::transparent);
}

void DesktopShellButtonStyle::paintBackground(QPainter& painter, const QRectF& bounds,
                                              bool pressed) const {
  const QColor fill = backgroundColor(pressed);
  if (fill.alpha() == 0)
    return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(bounds, cornerRadius, cornerRadius);
  painter.restore();
}

void DesktopShellButtonStyle::paintFocusRing(QPainter& painter, const QRectF& bounds,
                                             bool focused) const {
  if (!focused)
    return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // A 2-point stroke inside the edge: its centre line runs 1 point in.
  painter.setPen(QPen(focusColor(true), 2));
  painter.setBrush(Qt::NoBrush);
  // The radius shrinks with the 1-point inset, from 10 to 9, which keeps the ring's corners
  // concentric with the background's.
  painter.drawRoundedRect(bounds.adjusted(1, 1, -1, -1), cornerRadius - 1, cornerRadius - 1);
  painter.restore();
}

} // namespace orv
