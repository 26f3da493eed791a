/*
 * Paints one sidebar entry into the rectangle given, restoring the painter afterwards; smooth
 * corners depend on the caller having turned antialiasing on.
 */
#include "app/onboarding/mockups/claude/views/ClaudeNavItem.h"

#include "app/onboarding/mockups/claude/views/ClaudeColors.h"
#include "app/onboarding/mockups/claude/views/ClaudeSymbol.h"
#include "app/onboarding/mockups/claude/views/ClaudeText.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orv {

void ClaudeNavItem::paint(QPainter& p, const QRectF& rect) const {
  p.save();
  if (highlighted) {
    p.setPen(Qt::NoPen);
    p.setBrush(ClaudeColors::highlight());
    p.drawRoundedRect(rect, 8, 8);
  }
  const QColor colour = muted ? ClaudeColors::muted() : ClaudeColors::foreground();
  const double mid = rect.center().y();
  ClaudeSymbol::draw(p, symbol, QRectF(rect.left() + 10, mid - 9, 18, 18), 14, QFont::Normal,
                     colour);
  const QFont font = ClaudeText::font(muted ? 14 : 14.5, QFont::Normal);
  p.setFont(font);
  p.setPen(colour);
  const double left = rect.left() + 10 + 18 + 12;
  // The title starts 40 in and stops 10 before the right edge, so a row 256 wide leaves it 206.
  // Longer titles end in an ellipsis, measured with the same font that draws them.
  const double room = rect.right() - 10 - left;
  p.drawText(QRectF(left, rect.top(), room, rect.height()),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
             QFontMetricsF(font).elidedText(title, Qt::ElideRight, room));
  p.restore();
}

} // namespace orv
