#pragma once

#include "app/onboarding/flow/OnboardingStep.h"
#include "platform/hotkeys/HotkeyNames.h"

#include <string>

namespace orv {

// The title and subtitle above each step's page; the account step has neither (its sign-up
// screen fills the panel) and answers empty texts.
struct OnboardingStepTexts {
  // `name` is the cleaned first name; only the streak title uses it. `keys` names the hot keys
  // the dictation steps teach.
  static std::string title(OnboardingStep step, const std::string& name, const HotkeyNames& keys);
  static std::string subtitle(OnboardingStep step, const HotkeyNames& keys);
};

} // namespace orv
