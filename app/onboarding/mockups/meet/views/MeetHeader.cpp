/*
 * Lays out the bar from both ends of one frame. A running `x` moves right past the time, the
 * divider, the title and the info symbol; then the edit button is placed from the trailing edge
 * and the chip against the button. Each text is measured with the font that draws it, and those
 * widths set the positions.
 */
#include "app/onboarding/mockups/meet/views/MeetHeader.h"

#include "app/onboarding/mockups/meet/views/MeetAvatar.h"
#include "app/onboarding/mockups/meet/views/MeetColors.h"
#include "app/onboarding/mockups/meet/views/MeetDemoTexts.h"
#include "app/onboarding/mockups/meet/views/MeetGlyph.h"
#include "app/onboarding/mockups/meet/views/MeetText.h"

#include <QPainter>

namespace orv {

void MeetHeader::paint(QPainter& painter, const QRectF& frame) const {
  constexpr double spacing = 12;
  const double mid = frame.center().y();
  const QFont font = MeetText::font(16);
  const Qt::Alignment leftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);

  double x = frame.left() + 24;
  const QString time = MeetDemoTexts::time();
  const double timeWidth = MeetText::width(time, font);
  // The box is a point wider than the measured text, but `x` advances by the measured width alone,
  // so the spare point doesn't shift what follows.
  MeetText::draw(painter, QRectF(x, frame.top(), timeWidth + 1, frame.height()), leftMiddle, time,
                 font, MeetColors::foreground());
  x += timeWidth + spacing;
  painter.fillRect(QRectF(x, mid - 9, 1, 18), MeetColors::divider());
  x += 1 + spacing;
  const QString title = MeetDemoTexts::title();
  const double titleWidth = MeetText::width(title, font);
  MeetText::draw(painter, QRectF(x, frame.top(), titleWidth + 1, frame.height()), leftMiddle, title,
                 font, MeetColors::foreground());
  x += titleWidth + spacing;
  MeetGlyph::draw(painter, "info.circle", QRectF(x, mid - 10, 20, 20), 17, QFont::Normal,
                  MeetColors::infoSymbol());

  // From the trailing edge: the edit button, then the chip.
  const QRectF edit(frame.right() - 16 - 36, mid - 18, 36, 36);
  // MeetText::draw leaves the text colour as the painter's pen, which would outline the disc.
  painter.setPen(Qt::NoPen);
  painter.setBrush(MeetColors::chip());
  painter.drawEllipse(edit);
  MeetGlyph::draw(painter, "pencil", edit, 17, QFont::Normal, MeetColors::foreground());
  const QFont countFont = MeetText::font(14);
  const QString count = MeetDemoTexts::participantCount();
  const double countWidth = MeetText::width(count, countFont);
  // Inset 4, avatar 28, gap 8, the count, inset 12: a count 10 wide makes a chip of 62. The count
  // starts 4 + 28 + 8 = 40 in, the offset used for its box below, so the two must change together.
  const double chipWidth = 4 + 28 + 8 + countWidth + 12;
  // The chip's right edge is fixed and a longer count grows it leftwards, so the edit button keeps
  // its place.
  const QRectF chip(edit.left() - spacing - chipWidth, mid - 18, chipWidth, 36);
  painter.setPen(Qt::NoPen);
  painter.setBrush(MeetColors::chip());
  painter.drawRoundedRect(chip, 18, 18);
  const MeetAvatar avatar{MeetDemoTexts::guestInitial(), MeetColors::guestAvatar(), 28, 13};
  avatar.paint(painter, QRectF(chip.left() + 4, mid - 14, 28, 28));
  MeetText::draw(painter, QRectF(chip.left() + 40, chip.top(), countWidth + 1, chip.height()),
                 leftMiddle, count, countFont, MeetColors::foreground());
  painter.restore();
}

} // namespace orv
