/*
 * Strokes the outline and the hub as paths made for the frame, with no fill. The pen width is
 * fixed and not derived from the frame, so a larger gear gets no thicker line.
 */
#include "app/onboarding/mockups/mail/views/GmailGear.h"

#include "app/onboarding/mockups/mail/views/GmailIcons.h"
#include "app/onboarding/mockups/views/GmailSVGShape.h"

#include <QPainter>

namespace orv {

void GmailGear::paint(QPainter& painter, const QRectF& frame, const QColor& colour) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(colour, 1.9, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
  pen.setMiterLimit(10);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  for (const char* d : {GmailIcons::gearOutline, GmailIcons::gearHub})
    painter.drawPath(GmailSVGShape{d}.path(frame));
  painter.restore();
}

} // namespace orv
