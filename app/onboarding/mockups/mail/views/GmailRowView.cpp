/*
 * Lays out one inbox row from left to right and paints it. Checkbox, star, sender and date have
 * fixed columns; chips, subject and snippet share the span between sender and date, where each
 * measured width moves `x` on for the next. The main line is placed within the first 40 points, so
 * attachments add a second line without moving it. The row is held by reference and must outlive
 * the view.
 */
#include "app/onboarding/mockups/mail/views/GmailRowView.h"

#include "app/onboarding/mockups/mail/views/GmailGlyph.h"
#include "app/onboarding/mockups/mail/views/GmailIcons.h"
#include "app/onboarding/mockups/mail/views/GmailPalette.h"
#include "app/onboarding/mockups/mail/views/GmailShapes.h"
#include "app/onboarding/mockups/mail/views/GmailText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orv {
namespace {

// One attachment: the red "PDF" badge and the file name on a white outlined pill; returns its
// width.
double paintGmailAttachment(QPainter& painter, const QString& name, QPointF topLeft) {
  const QFont nameFont = GmailText::font(14);
  // 10 before the badge, 16 for it, 8 after it, then the name and 14 at the end: a name 100 wide
  // gives a pill of 148.
  const double width = 10 + 16 + 8 + GmailText::width(name, nameFont) + 14;
  const QRectF pill(topLeft, QSizeF(width, 32));
  QPainterPath shape;
  shape.addRoundedRect(pill, 16, 16);
  painter.fillPath(shape, Qt::white);
  painter.save();
  painter.setPen(QPen(GmailPalette::outline(), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(shape);
  painter.restore();
  const QRectF badge(pill.left() + 10, pill.center().y() - 8, 16, 16);
  GmailShapes::fillRounded(painter, badge, 2, GmailPalette::badge());
  GmailText::draw(painter, badge, QStringLiteral("PDF"), GmailText::font(6, QFont::Bold, 0.2),
                  Qt::white, Qt::AlignCenter);
  // Of the pill's width 34 lie before the name (10 + 16 + 8), so this frame holds the name and the
  // 14 at the right end.
  GmailText::draw(painter, QRectF(badge.right() + 8, pill.top(), width - 34, 32), name, nameFont,
                  GmailPalette::icon());
  return width;
}

} // namespace

double GmailRowView::paintChip(QPainter& painter, const GmailChip& chip, double left, double midY) {
  const QString text = GmailText::of(chip.text);
  const QFont font = GmailText::font(12);
  const double width = GmailText::width(text, font) + 8;
  const QRectF frame(left, midY - 9, width, 18);
  GmailShapes::fillRounded(painter, frame, 4, GmailPalette::rgb(chip.bg));
  GmailText::draw(painter, frame, text, font, GmailPalette::rgb(chip.fg), Qt::AlignCenter);
  return width;
}

void GmailRowView::paint(QPainter& painter, QPointF topLeft, double width) const {
  const QRectF whole(topLeft, QSizeF(width, height()));
  painter.fillRect(whole, row.unread ? QColor(Qt::white) : GmailPalette::surface());
  const double x0 = topLeft.x();
  // Half of the 40 line, not of `height()`, which is 80 with attachments.
  const double midY = topLeft.y() + lineHeight / 2;

  GmailGlyph{GmailIcons::checkbox, 20}.paint(painter, {x0 + 18, midY - 10},
                                             GmailPalette::outline());
  GmailGlyph{row.starred ? GmailIcons::star : GmailIcons::starOutline, 20}.paint(
      painter, {x0 + 50, midY - 10}, row.starred ? GmailPalette::star() : GmailPalette::outline());

  // The sender gives way to the count inside its column; both share the sender's baseline.
  const QFont senderFont = GmailText::font(14, row.unread ? QFont::Bold : QFont::Normal);
  const QFont countFont = GmailText::font(12);
  const QString count = row.count ? QString::number(*row.count) : QString();
  const double countWidth = row.count ? GmailText::width(count, countFont) : 0;
  // A count 14 wide takes 4 + 14 from the 180, which leaves the sender 162.
  const double senderRoom = senderWidth - (row.count ? 4 + countWidth : 0);
  const QRectF senderFrame(x0 + senderLeft, topLeft.y(), std::max(0.0, senderRoom), lineHeight);
  // The returned text is what was shown, perhaps shortened, so the count below follows the visible
  // end of the name.
  const QString shown =
      GmailText::draw(painter, senderFrame, GmailText::of(row.from), senderFont,
                      GmailPalette::text(), Qt::AlignLeft | Qt::AlignVCenter, true);
  if (row.count) {
    const QFontMetricsF sender(senderFont);
    // The baseline of a vertically centred line: with ascent 14 and descent 4 it lies 5 below
    // `midY`. The count's frame then starts one ascent of its own font above it.
    const double baseline = midY + (sender.ascent() - sender.descent()) / 2;
    const double left = senderFrame.left() + GmailText::width(shown, senderFont) + 4;
    const QFontMetricsF counted(countFont);
    GmailText::draw(painter,
                    QRectF(left, baseline - counted.ascent(), countWidth, counted.height()), count,
                    countFont, GmailPalette::rowText(), Qt::AlignLeft | Qt::AlignTop);
  }

  // The middle: chips, then the subject at its full width, then the snippet in what is left.
  const double middleLeft = x0 + senderLeft + senderWidth;
  // In a row 1000 wide from 0 this is 1000 - 16 - 72 = 912, and the date fills 912 to 984.
  const double middleRight = x0 + width - trailingPadding - dateWidth;
  double x = middleLeft;
  for (const GmailChip& chip : row.chips)
    x += paintChip(painter, chip, x, midY) + chipSpacing;
  const QFont subjectFont = GmailText::font(14, row.unread ? QFont::Bold : QFont::Normal);
  const QString subject = GmailText::of(row.subject);
  const double subjectWidth = GmailText::width(subject, subjectFont);
  GmailText::draw(painter, QRectF(x, topLeft.y(), subjectWidth, lineHeight), subject, subjectFont,
                  GmailPalette::text());
  x += subjectWidth + chipSpacing;
  // A long subject can pass `middleRight`; the snippet's room is then held at 0 rather than going
  // negative.
  GmailText::draw(painter, QRectF(x, topLeft.y(), std::max(0.0, middleRight - x), lineHeight),
                  QStringLiteral(" - ") + GmailText::of(row.snippet), GmailText::font(14),
                  GmailPalette::rowText(), Qt::AlignLeft | Qt::AlignVCenter, true);

  GmailText::draw(painter, QRectF(middleRight, topLeft.y(), dateWidth, lineHeight),
                  GmailText::of(row.when),
                  GmailText::font(12, row.unread ? QFont::Bold : QFont::Normal),
                  row.unread ? GmailPalette::text() : GmailPalette::rowText(),
                  Qt::AlignRight | Qt::AlignVCenter);

  // The pills start 36 below the row's top and are 32 high, so 12 of the 80 stay free beneath
  // them.
  double pillX = x0 + pillsLeft;
  for (const std::string& file : row.files)
    pillX +=
        paintGmailAttachment(painter, GmailText::of(file), {pillX, topLeft.y() + lineHeight - 4}) +
        8;

  // Drawn last, within the row's own bottom point, so it adds no height.
  painter.fillRect(QRectF(whole.left(), whole.bottom() - 1, width, 1), GmailPalette::separator());
}

} // namespace orv
