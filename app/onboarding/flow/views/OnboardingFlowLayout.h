#pragma once

#include "app/dictation/take/views/FlowLayout.h"

namespace orv {

// The onboarding pages' wrapping rows of small labels (spacing 8 for the app chips): the plain
// flow layout.
using OnboardingFlowLayout = FlowLayout;

} // namespace orv
