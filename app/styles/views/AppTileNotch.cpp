/*
 * Paints a small upward triangle in two passes over the same three points, first the fill and then
 * the edge.
 */
#include "app/styles/views/AppTileNotch.h"

#include "app/dictation/take/views/Palette.h"

#include <QPainter>

namespace orv {

AppTileNotch::AppTileNotch(QWidget* parent) : QWidget(parent) {
  // The same 18 by 9 that AppTileGridLayout reserves for the notch.
  setFixedSize(18, 9);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

QPainterPath AppTileNotch::triangle(const QRectF& rect, bool closed) {
  QPainterPath path;
  path.moveTo(rect.left(), rect.bottom());
  path.lineTo(rect.center().x(), rect.top());
  path.lineTo(rect.right(), rect.bottom());
  if (closed)
    path.closeSubpath();
  return path;
}

void AppTileNotch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool dark = Palette::isDark(*this);
  const QRectF box(rect());
  p.fillPath(triangle(box, true), Palette::panelFill.resolved(dark));
  p.setPen(QPen(Palette::hairline.resolved(dark), 0.5));
  p.setBrush(Qt::NoBrush);
  // Drawn from the open path, since a closed one would rule a line between notch and panel.
  p.drawPath(triangle(box, false));
}

} // namespace orv
