/*
 * Paints the chat list column from top to bottom: title row, search field, then one fixed-height
 * row for each demo chat. The paint method owns the clip and the painter's saved state, so the two
 * helpers may change pen, brush and font freely and just work within the rectangle they are given.
 */
#include "app/onboarding/mockups/chat/views/WhatsAppChatList.h"

#include "app/onboarding/mockups/chat/WhatsAppChat.h"
#include "app/onboarding/mockups/chat/views/WhatsAppChatRow.h"
#include "app/onboarding/mockups/chat/views/WhatsAppPalette.h"
#include "app/onboarding/mockups/chat/views/WhatsAppSymbol.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace orv {
namespace {

void chatListHeader(QPainter& p, const QRectF& header) {
  const double mid = header.center().y();
  QFont title = WhatsAppPalette::font(24, QFont::Bold);
  title.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
  const QString chats = QStringLiteral("Chats");
  // Measured after the letter spacing is set, because the round button is placed from this width:
  // with a header at 0, a title 70 wide puts the button at 20 + 70 + 10 = 100.
  const double titleWidth = QFontMetricsF(title).horizontalAdvance(chats);
  p.setFont(title);
  p.setPen(WhatsAppPalette::text());
  p.drawText(QRectF(header.left() + 20, header.top(), titleWidth + 2, header.height()),
             Qt::AlignLeft | Qt::AlignVCenter, chats);
  const QRectF button(header.left() + 20 + titleWidth + 10, mid - 13, 26, 26);
  p.setPen(Qt::NoPen);
  p.setBrush(WhatsAppPalette::selected());
  p.drawEllipse(button);
  QFont dots = WhatsAppPalette::font(8);
  dots.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  p.setFont(dots);
  p.setPen(WhatsAppPalette::headerIcon());
  p.drawText(button, Qt::AlignCenter, QStringLiteral("\u2022\u2022\u2022"));
  WhatsAppSymbol::draw(p, "square.and.pencil", QRectF(header.right() - 18 - 22, mid - 11, 22, 22),
                       20, QFont::Normal, WhatsAppPalette::headerIcon());
}

void chatListSearch(QPainter& p, const QRectF& field) {
  QPainterPath outline;
  // The half-point inset keeps the 1-point stroke, which straddles its path, inside the field's
  // bounds.
  outline.addRoundedRect(field.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(WhatsAppPalette::outline(), 1));
  p.drawPath(outline);
  const double mid = field.center().y();
  WhatsAppSymbol::draw(p, "magnifyingglass", QRectF(field.left() + 12, mid - 8, 16, 16), 15,
                       QFont::Medium, WhatsAppPalette::secondary());
  const QFont font = WhatsAppPalette::font(15);
  p.setFont(font);
  p.setPen(WhatsAppPalette::secondary());
  p.drawText(QRectF(field.left() + 12 + 16 + 10, field.top(), 200, field.height()),
             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Search"));
}

} // namespace

void WhatsAppChatList::paint(QPainter& p, const QRectF& rect) {
  p.save();
  // Intersecting keeps any clip the caller has set, and rows that run past the bottom are cut off
  // here.
  p.setClipRect(rect, Qt::IntersectClip);
  p.fillRect(rect, WhatsAppPalette::canvas());
  chatListHeader(p, QRectF(rect.left(), rect.top(), rect.width(), headerHeight));
  chatListSearch(p, QRectF(rect.left() + 16, rect.top() + headerHeight + 4, rect.width() - 32, 36));
  // Rows are stacked without gaps from 114 down, so the third one starts at 114 + 2 * 72 = 258
  // below the column's top.
  double y = rect.top() + rowsTop;
  for (const WhatsAppChat& chat : WhatsAppChat::demoList()) {
    WhatsAppChatRow::paint(
        p, QRectF(rect.left() + 8, y, rect.width() - 16, WhatsAppChatRow::height), chat);
    y += WhatsAppChatRow::height;
  }
  // Drawn after the rows so that the dividing line stays on top along the trailing edge.
  p.fillRect(QRectF(rect.right() - 1, rect.top(), 1, rect.height()), WhatsAppPalette::separator());
  p.restore();
}

} // namespace orv
