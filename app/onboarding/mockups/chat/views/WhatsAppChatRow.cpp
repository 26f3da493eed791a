/*
 * Paints one chat list row: an optional highlight, the avatar and two lines of text centred
 * together as a block. On each line the fixed parts at the edges are measured first, and the name
 * or the preview is elided to the space that remains.
 */
#include "app/onboarding/mockups/chat/views/WhatsAppChatRow.h"

#include "app/onboarding/mockups/chat/views/WhatsAppAvatar.h"
#include "app/onboarding/mockups/chat/views/WhatsAppPalette.h"
#include "app/onboarding/mockups/chat/views/WhatsAppPinGlyph.h"
#include "app/onboarding/mockups/chat/views/WhatsAppTicks.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace orv {
namespace {

// Text at its one-line width from `left`, vertically centred on `centreY`; elided to `room`.
double rowText(QPainter& p, double left, double centreY, double room, const QString& text,
               const QFont& font, const QColor& colour) {
  const QFontMetricsF metrics(font);
  // Negative room counts as 0, which happens when the fixed parts fill the line.
  const QString shown = metrics.elidedText(text, Qt::ElideRight, std::max(room, 0.0));
  const double width = metrics.horizontalAdvance(shown);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(QRectF(left, centreY - metrics.height() / 2, width, metrics.height()),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  return width;
}

} // namespace

void WhatsAppChatRow::paint(QPainter& p, const QRectF& rect, const WhatsAppChat& chat) {
  p.save();
  if (chat.active) {
    QPainterPath highlight;
    highlight.addRoundedRect(rect, 12, 12);
    p.fillPath(highlight, WhatsAppPalette::selected());
  }
  WhatsAppAvatar::paint(p, {rect.left() + 12 + 26, rect.center().y()}, 52, chat.avatar);
  const double left = rect.left() + 12 + 52 + 12, right = rect.right() - 12;
  const QFont nameFont = WhatsAppPalette::font(16, QFont::DemiBold);
  const QFont whenFont = WhatsAppPalette::font(13);
  const QFont previewFont = WhatsAppPalette::font(14.5);
  const QFont countFont = WhatsAppPalette::font(12);
  const double topHeight =
      std::max(QFontMetricsF(nameFont).height(), QFontMetricsF(whenFont).height());
  // The lower line is at least as high as the badge (20) or the icons (16). With text heights of
  // 20 and 18, an unread row has a block of 20 + 3 + 20 = 43, starting 14.5 below the row's top.
  const double bottomHeight =
      std::max(QFontMetricsF(previewFont).height(), chat.unread ? 20.0 : 16.0);
  const double top = rect.center().y() - (topHeight + 3 + bottomHeight) / 2;
  const double topMid = top + topHeight / 2, bottomMid = top + topHeight + 3 + bottomHeight / 2;

  // Top line: the name, then the time at the trailing edge.
  const QString when = QString::fromStdString(chat.when);
  const double whenWidth = QFontMetricsF(whenFont).horizontalAdvance(when);
  rowText(p, right - whenWidth, topMid, whenWidth, when, whenFont,
          chat.unread ? WhatsAppPalette::accent() : WhatsAppPalette::secondary());
  // The name stops 6 before the time: in a row 300 wide with a time 40 wide, it gets 288 - 40 - 6
  // - 76 = 166.
  rowText(p, left, topMid, right - whenWidth - 6 - left, QString::fromStdString(chat.name),
          nameFont, WhatsAppPalette::text());

  // Bottom line: ticks, preview, and the unread count or else the pin.
  double x = left, end = right;
  // Without ticks the preview starts directly at the text edge.
  if (chat.ticks) {
    WhatsAppTicks::paint(p, QRectF(x, bottomMid - 5.5, 16, 11),
                         *chat.ticks == WhatsAppChat::Ticks::read ? WhatsAppPalette::readTicks()
                                                                  : WhatsAppPalette::secondary());
    x += 16 + 6;
  }
  // The count takes precedence, so a pinned chat with unread messages shows no pin.
  if (chat.unread) {
    const QString count = QString::number(*chat.unread);
    // At least as wide as it is high, so a digit 7 wide gives a circle of 20, while a count 21
    // wide gives a capsule of 33.
    const double width = std::max(20.0, QFontMetricsF(countFont).horizontalAdvance(count) + 12);
    const QRectF badge(right - width, bottomMid - 10, width, 20);
    QPainterPath capsule;
    capsule.addRoundedRect(badge, 10, 10);
    p.fillPath(capsule, WhatsAppPalette::accent());
    p.setFont(countFont);
    p.setPen(WhatsAppPalette::onAccent());
    p.drawText(badge, Qt::AlignCenter, count);
    end = badge.left() - 6;
  } else if (chat.pinned) {
    WhatsAppPinGlyph::paint(p, QRectF(right - 16, bottomMid - 8, 16, 16),
                            WhatsAppPalette::secondary());
    end = right - 16 - 6;
  }
  // Drawn last because `x` and `end` are settled only now: in a row 300 wide with ticks and a
  // 20-wide badge, the preview runs from 98 to 262.
  rowText(p, x, bottomMid, end - x, QString::fromStdString(chat.preview), previewFont,
          WhatsAppPalette::secondary());
  p.restore();
}

} // namespace orv
