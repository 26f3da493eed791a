#pragma once

#include "app/onboarding/mockups/AppScreenState.h"
#include "app/onboarding/mockups/claude/views/ClaudeMain.h"

class QPainter;

namespace orv {

// The AI-chat design canvas, 1200 × 720 from the origin: the sidebar and the main area side
// by side on the page colour.
struct ClaudeCanvas {
  static constexpr double width = 1200;
  static constexpr double height = 720;
  static void paint(QPainter& painter, const AppScreenState& state, const ClaudeMain::Look& look);
};

} // namespace orv
