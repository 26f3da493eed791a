/*
 * Draws a disc and three bars whose heights come from MeetSpeakingCues::barHeights at time t. Only
 * the frame's centre is used; its size changes nothing.
 */
#include "app/onboarding/mockups/meet/views/MeetSpeakBars.h"

#include "app/onboarding/mockups/meet/MeetSpeakingCues.h"
#include "app/onboarding/mockups/meet/views/MeetColors.h"

#include <QPainter>

namespace orv {

void MeetSpeakBars::paint(QPainter& painter, const QRectF& frame, double t) const {
  const QPointF centre = frame.center();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(MeetColors::accent());
  painter.drawEllipse(centre, side / 2, side / 2);
  painter.setBrush(MeetColors::white());
  const auto heights = MeetSpeakingCues::barHeights(t, active);
  constexpr double barWidth = 4, spacing = 3;
  // The bars take 3 × 4 + 2 × 3 = 18, so the first starts 9 left of the centre.
  double x = centre.x() - (3 * barWidth + 2 * spacing) / 2;
  for (double h : heights) {
    // Bars grow up and down from the middle; at rest, 4 × 4 with radius 2, each is a dot.
    painter.drawRoundedRect(QRectF(x, centre.y() - h / 2, barWidth, h), 2, 2);
    x += barWidth + spacing;
  }
  painter.restore();
}

} // namespace orv
