#include "app/onboarding/mockups/claude/ClaudeGhostShape.h"

namespace orv {

const ClaudeOutline& ClaudeGhostShape::outline() {
  using K = ClaudeOutline::Kind;
  static const ClaudeOutline ghost{
      24,
      {
          {K::move, {4, 22}},
          {K::line, {4, 10}},
          // The dome: from the left over the top (12, 2) to the right, about (12, 10), r 8.
          {K::arc, {4, 2, 16, 16, 180, -180}},
          {K::line, {20, 22}},
          {K::line, {17, 19}},
          {K::line, {14.5, 21.5}},
          {K::line, {12, 19}},
          {K::line, {9.5, 21.5}},
          {K::line, {7, 19}},
          {K::close, {}},
          {K::ellipse, {8.6, 9.6, 0.8, 0.8}},
          {K::ellipse, {14.6, 9.6, 0.8, 0.8}},
      }};
  return ghost;
}

} // namespace orv
