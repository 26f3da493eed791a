/*
 * Draws the caret as one filled bar, skipping it when hidden or fully faded.
 */
#include "app/onboarding/mockups/claude/views/ClaudeCaret.h"

#include "app/onboarding/mockups/claude/views/ClaudeColors.h"

#include <QPainter>

namespace orv {

void ClaudeCaret::paint(QPainter& painter, QPointF leadingCentre, double opacity) const {
  if (!visible || opacity <= 0)
    return;
  painter.save();
  // Multiplied, not replaced, so a fade already on the painter still applies: 0.5 with 0.5 gives
  // 0.25.
  painter.setOpacity(painter.opacity() * opacity);
  painter.fillRect(QRectF(leadingCentre.x(), leadingCentre.y() - height / 2, width, height),
                   ClaudeColors::title());
  painter.restore();
}

} // namespace orv
