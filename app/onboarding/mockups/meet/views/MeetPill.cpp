/*
 * Centres a capsule of fixed size in the offered frame and draws two symbols over it in boxes side
 * by side, so the frame moves the pill but never stretches it.
 */
#include "app/onboarding/mockups/meet/views/MeetPill.h"

#include "app/onboarding/mockups/meet/MeetControls.h"
#include "app/onboarding/mockups/meet/views/MeetColors.h"
#include "app/onboarding/mockups/meet/views/MeetGlyph.h"

#include <QPainter>

namespace orv {

void MeetPill::paint(QPainter& painter, const QRectF& frame) const {
  const QRectF pill(frame.center().x() - MeetControls::pillWidth / 2,
                    frame.center().y() - MeetControls::height / 2, MeetControls::pillWidth,
                    MeetControls::height);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(MeetColors::barButton());
  // Half the height as radius makes both ends semicircles.
  painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
  // The boxes, 36 and 48 wide, add up to the pill's 84; a change to MeetControls::pillWidth or
  // height needs these numbers changed too.
  MeetGlyph::draw(painter, small, QRectF(pill.left(), pill.top(), 36, 48), 13, QFont::DemiBold,
                  MeetColors::foreground());
  MeetGlyph::draw(painter, main, QRectF(pill.left() + 36, pill.top(), 48, 48), 19, QFont::Normal,
                  MeetColors::foreground());
  painter.restore();
}

} // namespace orv
