/*
 * Draws one symbol on a capsule of fixed size centred in the frame, turned by the angle that
 * MeetControls::soloTurn gives for the two flags.
 */
#include "app/onboarding/mockups/meet/views/MeetSolo.h"

#include "app/onboarding/mockups/meet/MeetControls.h"
#include "app/onboarding/mockups/meet/views/MeetColors.h"
#include "app/onboarding/mockups/meet/views/MeetGlyph.h"

#include <QPainter>

namespace orv {

void MeetSolo::paint(QPainter& painter, const QRectF& frame) const {
  const QRectF button(frame.center().x() - width / 2, frame.center().y() - MeetControls::height / 2,
                      width, MeetControls::height);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(MeetColors::barButton());
  painter.drawRoundedRect(button, button.height() / 2, button.height() / 2);
  // The capsule is already drawn, so only the symbol turns. With the origin at the button's centre
  // and the symbol's box centred on it, the symbol turns about its own middle.
  painter.translate(button.center());
  painter.rotate(MeetControls::soloTurn(rotate, vertical));
  MeetGlyph::draw(painter, symbol, QRectF(-width / 2, -24, width, 48), 19, QFont::Normal,
                  MeetColors::foreground());
  painter.restore();
}

} // namespace orv
