/*
 * Places eight filled dots on a circle around the middle of the grid, taking every length from the
 * box's width, so the box's height has no effect.
 */
#include "app/onboarding/mockups/chat/views/WhatsAppMetaAIGlyph.h"

#include "app/onboarding/mockups/chat/views/WhatsAppPalette.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace orv {

void WhatsAppMetaAIGlyph::paint(QPainter& painter, const QRectF& box) {
  static const unsigned colours[8] = {0x6D5DFC, 0x8B5CF6, 0xA855F7, 0xC026D3,
                                      0x6D5DFC, 0x3B82F6, 0x8B5CF6, 0xA855F7};
  const double u = box.width() / 24;
  painter.save();
  painter.setPen(Qt::NoPen);
  for (int i = 0; i < 8; ++i) {
    // y grows downwards, so increasing angles run clockwise on screen.
    const double theta = i * 2 * std::numbers::pi / 8;
    // With i = 2 the centre is (12, 18.2) units, straight below the middle. Neighbours lie about
    // 4.7 units apart and are 5.4 wide, so each dot slightly covers the one before.
    const QPointF c =
        box.topLeft() + QPointF((12 + 6.2 * std::cos(theta)) * u, (12 + 6.2 * std::sin(theta)) * u);
    painter.setBrush(WhatsAppPalette::rgb(colours[i]));
    painter.drawEllipse(c, 2.7 * u, 2.7 * u);
  }
  painter.restore();
}

} // namespace orv
