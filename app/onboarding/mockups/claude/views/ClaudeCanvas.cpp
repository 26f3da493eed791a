/*
 * Paints the page colour first, as the ground under both parts, then the sidebar at its fixed
 * width and the main area in what remains. Only the main area depends on `state` and `look`.
 */
#include "app/onboarding/mockups/claude/views/ClaudeCanvas.h"

#include "app/onboarding/mockups/claude/views/ClaudeColors.h"
#include "app/onboarding/mockups/claude/views/ClaudeSidebar.h"

#include <QPainter>

namespace orv {

void ClaudeCanvas::paint(QPainter& p, const AppScreenState& state, const ClaudeMain::Look& look) {
  p.fillRect(QRectF(0, 0, width, height), ClaudeColors::page());
  ClaudeSidebar::paint(p, QRectF(0, 0, ClaudeSidebar::width, height));
  ClaudeMain::paint(p, QRectF(ClaudeSidebar::width, 0, width - ClaudeSidebar::width, height), state,
                    look);
}

} // namespace orv
