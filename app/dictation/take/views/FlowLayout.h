#pragma once

#include "app/dictation/take/views/FlowBoxLayout.h"

namespace orv {

// The plain wrapping layout of the settings and onboarding pages: children at their ideal sizes,
// left to right, a new row when the next child would end beyond the right edge (the first of a
// row never wraps), rows top-aligned and `spacing` apart; as wide as its widest row.
class FlowLayout : public FlowBoxLayout {
public:
  explicit FlowLayout(double spacing, QWidget* parent = nullptr)
      : FlowBoxLayout(spacing, FlowLayoutEngine::Policy{}, parent) {}
};

} // namespace orv
