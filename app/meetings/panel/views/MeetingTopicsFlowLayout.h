#pragma once

#include "app/dictation/take/views/FlowBoxLayout.h"

namespace orv {

// The topic card's row of episode chips: the shared flow layout, with a proposed width of 0 or
// less measuring one line and the measured width capped at the proposal.
class MeetingTopicsFlowLayout : public FlowBoxLayout {
public:
  explicit MeetingTopicsFlowLayout(double spacing, QWidget* parent = nullptr)
      : FlowBoxLayout(spacing,
                      FlowLayoutEngine::Policy{.nonPositiveWidthIsUnbounded = true,
                                               .capWidthAtProposal = true},
                      parent) {}
};

} // namespace orv
