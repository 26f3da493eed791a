/*
 * Converts between raw step positions and the enum, and supplies the step list and names; the
 * bounds and the name table rely on the values running from 0 to 9 without gaps.
 */
#include "app/onboarding/flow/OnboardingStep.h"

#include <array>

namespace orv {

std::optional<OnboardingStep> onboardingStepFromRaw(int raw) {
  if (raw < 0 || raw > 9)
    return std::nullopt;
  return static_cast<OnboardingStep>(raw);
}

OnboardingStep onboardingStepOrPerms(int raw) {
  return onboardingStepFromRaw(raw).value_or(OnboardingStep::perms);
}

// Built on the first call and shared afterwards, so the returned reference stays valid.
const std::vector<OnboardingStep>& allOnboardingSteps() {
  static const std::vector<OnboardingStep> steps = [] {
    std::vector<OnboardingStep> all;
    for (int raw = 0; raw <= 9; ++raw)
      all.push_back(static_cast<OnboardingStep>(raw));
    return all;
  }();
  return steps;
}

std::string_view onboardingStepName(OnboardingStep step) {
  static constexpr std::array<std::string_view, 10> names{"perms",  "placement", "dictate", "app",
                                                          "style",  "meeting",   "after",   "speed",
                                                          "streak", "account"};
  // Indexed by raw value, so names must keep the enum's order.
  return names[static_cast<int>(step)];
}

} // namespace orv
