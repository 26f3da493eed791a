/*
 * Strokes a circle round an avatar's disc from one MeetSpeakingCues::pulse sample, which gives
 * both the distance and the opacity at time t.
 */
#include "app/onboarding/mockups/meet/views/MeetPulseRing.h"

#include "app/onboarding/mockups/meet/MeetSpeakingCues.h"
#include "app/onboarding/mockups/meet/views/MeetColors.h"

#include <QPainter>

namespace orv {

void MeetPulseRing::paint(QPainter& painter, const QRectF& disc, double t) const {
  const MeetSpeakingCues::Pulse pulse = MeetSpeakingCues::pulse(t, active);
  const double out = pulse.outset;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(MeetColors::speaking(), MeetSpeakingCues::pulseLineWidth, Qt::SolidLine, Qt::FlatCap,
           Qt::MiterJoin);
  pen.setColor(MeetColors::rgb(0x8AB4F8, pulse.opacity));
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // At outset 9 a 60 wide disc gets a 78 wide circle. At rest the circle is still drawn, but with
  // opacity 0.
  painter.drawEllipse(disc.adjusted(-out, -out, out, out));
  painter.restore();
}

} // namespace orv
