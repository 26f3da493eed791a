#include "app/onboarding/mockups/claude/views/ClaudeNavItem.h"

#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/onboarding/mockups/claude/views/ClaudeColors.h"
#include "app/onboarding/mockups/claude/views/ClaudeText.h"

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
  SymbolGlyph::draw(p, symbol, QRectF(rect.left() + 10, mid - 9, 18, 18), 14, QFont::Normal,
                    colour);
  p.setFont(ClaudeText::font(muted ? 14 : 14.5, QFont::Normal));
  p.setPen(colour);
  const double left = rect.left() + 10 + 18 + 12;
  p.drawText(QRectF(left, rect.top(), rect.right() - 10 - left, rect.height()),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
  p.restore();
}

} // namespace orv
