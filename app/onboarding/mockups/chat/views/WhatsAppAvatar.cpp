/*
 * Draws a chat's avatar with the painter it is given: first a filled disc, then initials or a
 * symbol on top. Sizes are fractions of the diameter, so the picture keeps its proportions at any
 * size. The painter's state is saved and restored around the drawing, so the caller's pen, brush
 * and font survive.
 */
#include "app/onboarding/mockups/chat/views/WhatsAppAvatar.h"

#include "app/onboarding/mockups/chat/views/WhatsAppPalette.h"
#include "app/onboarding/mockups/chat/views/WhatsAppSymbol.h"

#include <QLinearGradient>
#include <QPainter>

namespace orv {

void WhatsAppAvatar::paint(QPainter& painter, QPointF centre, double size,
                           const WhatsAppChat::Avatar& avatar) {
  using Kind = WhatsAppChat::Avatar::Kind;
  const QRectF disc(centre.x() - size / 2, centre.y() - size / 2, size, size);
  const QColor colour = WhatsAppPalette::rgb(avatar.color);
  painter.save();
  // Without this the ellipse would be outlined in the caller's pen.
  painter.setPen(Qt::NoPen);
  if (avatar.kind == Kind::initials) {
    QLinearGradient gradient(disc.topLeft(), disc.bottomRight());
    gradient.setColorAt(0, colour);
    gradient.setColorAt(1, WhatsAppPalette::rgb(avatar.color, 0.7));
    painter.setBrush(gradient);
    painter.drawEllipse(disc);
    painter.setFont(WhatsAppPalette::font(size * 0.36, QFont::DemiBold));
    // Text is drawn with the pen, which was switched off for the disc, so it must be set again
    // here.
    painter.setPen(WhatsAppPalette::rgb(0xFFFFFF, 0.9));
    painter.drawText(disc, Qt::AlignCenter, QString::fromStdString(avatar.initials));
  } else {
    painter.setBrush(colour);
    painter.drawEllipse(disc);
    const bool person = avatar.kind == Kind::person;
    WhatsAppSymbol::draw(painter, person ? "person.fill" : "person.2.fill", disc,
                         size * (person ? 0.44 : 0.4), QFont::Normal,
                         WhatsAppPalette::rgb(0xFFFFFF, 0.72));
  }
  painter.restore();
}

} // namespace orv
