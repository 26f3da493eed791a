/*
 * Paints the remote participant's tile back to front inside a rounded clip: gradient, avatar,
 * ring, level bars, then the name. The avatar comes from avatar() and the ring from ring(), so
 * both follow `scale`, while the corner, bars and name keep fixed sizes. `cues` multiplies the
 * ring's alpha and the opacity of the bars; `talking` decides only whether the bars move at time
 * t.
 */
#include "app/onboarding/mockups/meet/views/MeetGuestTile.h"

#include "app/onboarding/mockups/meet/views/MeetColors.h"
#include "app/onboarding/mockups/meet/views/MeetDemoTexts.h"
#include "app/onboarding/mockups/meet/views/MeetSpeakBars.h"
#include "app/onboarding/mockups/meet/views/MeetText.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace orv {

MeetAvatar MeetGuestTile::avatar() const {
  return {MeetDemoTexts::guestInitial(), MeetColors::guestAvatar(), 160 * scale, 72 * scale};
}

void MeetGuestTile::paint(QPainter& painter, const QRectF& frame, double t) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(frame, 14, 14);
  painter.setClipPath(shape, Qt::IntersectClip);
  QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
  gradient.setColorAt(0, MeetColors::tileTop());
  gradient.setColorAt(1, MeetColors::tile());
  painter.fillPath(shape, gradient);

  const MeetAvatar face = avatar();
  face.paint(painter, frame);
  const Ring r = ring();
  // The outset places the stroke's centre line. At scale 1 the disc is 160 wide and the ring 180,
  // its 6 wide stroke covering 7 to 13 points outside the disc.
  const QRectF ringRect = face.disc(frame).adjusted(-r.outset, -r.outset, r.outset, r.outset);
  painter.setPen(QPen(MeetColors::rgb(0x8AB4F8, 0.55 * cues), r.lineWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(ringRect);

  const double opacity = painter.opacity();
  // Multiplied into the current opacity so that a fade set by the caller still holds, and put back
  // before the name, which must not fade with the cues.
  painter.setOpacity(opacity * cues);
  const double side = MeetSpeakBars::side;
  MeetSpeakBars{talking}.paint(painter,
                               QRectF(frame.right() - 14 - side, frame.top() + 14, side, side), t);
  painter.setOpacity(opacity);

  const QFont nameFont = MeetText::font(15, QFont::Medium);
  const QRectF nameBox(frame.left() + 18, frame.top(), frame.width() - 36, frame.height() - 14);
  const int bottomLeft = Qt::AlignLeft | Qt::AlignBottom;
  // A translucent black copy one point lower goes first, so the white name lands on top of its own
  // shadow.
  MeetText::draw(painter, nameBox.translated(0, 1), bottomLeft, MeetDemoTexts::guestName(),
                 nameFont, MeetColors::black(0.6));
  MeetText::draw(painter, nameBox, bottomLeft, MeetDemoTexts::guestName(), nameFont,
                 MeetColors::white());
  painter.restore();
}

} // namespace orv
