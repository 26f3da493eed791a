#pragma once

#include "app/dictation/take/views/FlowBoxLayout.h"

namespace orv {

// The habit chips of a person style card: the shared flow layout, a new row only when the next
// chip would end strictly beyond the right edge, the measured width capped at the width offered
// (no width: unbounded; a width of 0 puts every chip in a row of its own).
class StyleChipFlow : public FlowBoxLayout {
public:
  explicit StyleChipFlow(double spacing, QWidget* parent = nullptr)
      : FlowBoxLayout(spacing, policy(), parent) {}
  static FlowLayoutEngine::Policy policy() {
    return {.nonPositiveWidthIsUnbounded = false, .capWidthAtProposal = true};
  }
  // The geometry alone, for a spacing.
  static FlowLayoutEngine engine(double spacing) { return {spacing, policy()}; }
};

} // namespace orv
