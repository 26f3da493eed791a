#pragma once

#include "app/onboarding/mockups/claude/ClaudeOutline.h"

namespace orv {

// The small ghost on a 24-unit grid: a dome-headed body with a zigzag hem, and two dot eyes.
struct ClaudeGhostShape {
  static const ClaudeOutline& outline();
};

} // namespace orv
