#pragma once

#include "app/dictation/take/views/FlowBoxLayout.h"

namespace orv {

// The onboarding pages' wrapping rows of small labels (spacing 8 for the app chips): the
// shared flow layout with its plain rules, measured width the widest row.
class OnboardingFlowLayout : public FlowBoxLayout {
public:
  explicit OnboardingFlowLayout(double spacing, QWidget* parent = nullptr)
      : FlowBoxLayout(spacing, FlowLayoutEngine::Policy{}, parent) {}
};

} // namespace orv
