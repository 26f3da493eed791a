#include "app/onboarding/mockups/meet/views/MeetAvatar.h"

#include "app/onboarding/mockups/meet/views/MeetColors.h"
#include "app/onboarding/mockups/meet/views/MeetText.h"

#include <QPainter>

#include <cmath>

namespace orv {

QRectF MeetAvatar::disc(const QRectF& frame) const {
  return {frame.center().x() - size / 2, frame.center().y() - size / 2, size, size};
}

void MeetAvatar::paint(QPainter& painter, const QRectF& frame) const {
  const QRectF circle = disc(frame);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawEllipse(circle);
  if (fontSize > 0) {
    // Pixel sizes are whole numbers: the letter is set four times larger and scaled back, so
    // a size such as 58.8 keeps its fraction.
    const int pixels = std::max(1, int(std::lround(fontSize * 4)));
    const double k = fontSize / pixels;
    painter.translate(circle.center());
    painter.scale(k, k);
    const double side = std::max(circle.width(), fontSize * 2) / k;
    MeetText::draw(painter, QRectF(-side / 2, -side / 2, side, side), Qt::AlignCenter, initial,
                   MeetText::font(pixels), MeetColors::white());
  }
  painter.restore();
}

} // namespace orv
