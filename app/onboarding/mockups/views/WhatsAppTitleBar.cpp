/*
 * Paints the title bar back to front: background, window buttons, title, then a hairline along the
 * bottom edge.
 */
#include "app/onboarding/mockups/views/WhatsAppTitleBar.h"

#include "app/dictation/take/views/Palette.h"
#include "app/onboarding/mockups/views/AppTrafficLights.h"
#include "app/onboarding/mockups/views/ChromeColors.h"

#include <QPainter>

namespace orv {

void WhatsAppTitleBar::paint(QPainter& painter, const QRectF& bar) {
  painter.save();
  painter.fillRect(bar, ChromeColors::titleBar());
  AppTrafficLights::paint(painter, {bar.left() + 14, bar.center().y() - 6});
  painter.setFont(Palette::font(13, QFont::DemiBold));
  painter.setPen(ChromeColors::black(0.85));
  // Centred in the whole bar, not in the space right of the buttons, so the buttons do not push
  // the title sideways.
  painter.drawText(bar, Qt::AlignCenter, QStringLiteral("WhatsApp"));
  painter.fillRect(QRectF(bar.left(), bar.bottom() - 0.5, bar.width(), 0.5),
                   ChromeColors::black(0.08));
  painter.restore();
}

} // namespace orv
