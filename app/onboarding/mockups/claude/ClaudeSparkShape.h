#pragma once

#include "app/onboarding/mockups/claude/ClaudeOutline.h"

namespace orv {

// The AI application's starburst on a 248-unit grid: one closed outline of twelve irregular
// rays around a small core, made of 156 straight segments and one short cubic on the flank of
// the longest ray (the one pointing up and a little left), filling the grid with a margin of
// 6.2 units on every side.
struct ClaudeSparkShape {
  static constexpr double grid = 248;
  static constexpr double margin = 6.2;

  static const ClaudeOutline& outline();
};

} // namespace orv
