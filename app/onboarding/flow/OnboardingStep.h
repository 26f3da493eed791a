#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace orv {

// The onboarding's steps in the order the user meets them; the raw value is the position.
enum class OnboardingStep {
  perms = 0,
  placement = 1,
  dictate = 2,
  app = 3,
  style = 4,
  meeting = 5,
  after = 6,
  speed = 7,
  streak = 8,
  account = 9
};

// No step outside 0...9.
std::optional<OnboardingStep> onboardingStepFromRaw(int raw);
// What every reader of the current step shows: a raw value outside the list reads as `perms`.
OnboardingStep onboardingStepOrPerms(int raw);
const std::vector<OnboardingStep>& allOnboardingSteps();
std::string_view onboardingStepName(OnboardingStep step);

} // namespace orv
