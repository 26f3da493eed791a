/*
 * Paints the rounded background that the Insights cards share and forwards label creation to
 * `tokenLabel`.
 */
#include "app/notes/views/StatsPanel.h"

#include "app/design/views/QtTokens.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace orv {

QLabel* StatsPanel::label(const QString& text, const FontToken& font, const DynamicColor& color,
                          QWidget* parent) {
  return tokenLabel(text, font, color, parent);
}

void StatsPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Inset by half the 0.5 pen, which straddles the path, so the border's outer edge falls on the
  // widget's edge instead of being clipped.
  const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
  QPainterPath shape;
  shape.addRoundedRect(box, 14, 14);
  painter.fillPath(shape, toQColor(AppColor::surfaceTertiary));
  painter.setPen(QPen(toQColor(AppColor::border), 0.5));
  painter.drawPath(shape);
}

} // namespace orv
