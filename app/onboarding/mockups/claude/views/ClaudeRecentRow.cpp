/*
 * Paints one chat title whose end fades out by means of a gradient pen, so the background behind
 * it does not matter.
 */
#include "app/onboarding/mockups/claude/views/ClaudeRecentRow.h"

#include "app/onboarding/mockups/claude/views/ClaudeColors.h"
#include "app/onboarding/mockups/claude/views/ClaudeText.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

namespace orv {

void ClaudeRecentRow::paint(QPainter& p, const QRectF& rect) const {
  p.save();
  p.setClipRect(rect, Qt::IntersectClip);
  const double mid = rect.center().y();
  p.setPen(QPen(ClaudeColors::ring(), 1));
  p.setBrush(Qt::NoBrush);
  // The 4-wide circle plus its 1-wide stroke fills 5 by 5.
  p.drawEllipse(QRectF(rect.left() + 14 + 0.5, mid - 2.5 + 0.5, 4, 4));
  // The mask: opaque up to 86 % of the row, clear at its end.
  QLinearGradient fade(rect.left(), 0, rect.right(), 0);
  fade.setColorAt(0, ClaudeColors::foreground());
  // The gradient is tied to the row, not the title: in a row 256 wide the fade starts at about
  // 220, so shorter titles stay solid.
  fade.setColorAt(fadeFrom, ClaudeColors::foreground());
  fade.setColorAt(1, ClaudeColors::rgb(0xE6E4DD, 0));
  const QFont font = ClaudeText::font(14, QFont::Normal);
  const double left = rect.left() + 14 + 5 + 14;
  p.setFont(font);
  p.setPen(QPen(QBrush(fade), 1));
  // The text may overrun the row here; the clip set above cuts it at the edge.
  p.drawText(
      QRectF(left, rect.top(), QFontMetricsF(font).horizontalAdvance(title) + 2, rect.height()),
      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, title);
  p.restore();
}

} // namespace orv
