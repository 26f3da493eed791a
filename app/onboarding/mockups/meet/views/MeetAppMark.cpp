/*
 * Paints the product mark as a filled rounded square with the bars from the shared table on top,
 * each measure multiplied by one scale.
 */
#include "app/onboarding/mockups/meet/views/MeetAppMark.h"

#include "app/onboarding/mockups/meet/MeetAppMarkBar.h"
#include "app/onboarding/mockups/meet/views/MeetColors.h"

#include <QPainter>

namespace orv {

void MeetAppMark::paint(QPainter& painter, const QRectF& frame) const {
  // The scale comes from the width alone: a 50-wide frame gives 0.5 and a corner of 11. The bars
  // ignore the frame's height, so they sit centred only in a square frame.
  const double s = frame.width() / 100;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(MeetColors::markSquare());
  const double corner = MeetAppMarkBar::squareRadius * s;
  painter.drawRoundedRect(frame, corner, corner);
  painter.setBrush(MeetColors::markBars());
  const double barCorner = MeetAppMarkBar::cornerRadius * s;
  for (const MeetAppMarkBar& bar : appMarkBars)
    painter.drawRoundedRect(QRectF(frame.left() + bar.x * s, frame.top() + bar.y * s,
                                   MeetAppMarkBar::width * s, bar.height * s),
                            barCorner, barCorner);
  painter.restore();
}

} // namespace orv
