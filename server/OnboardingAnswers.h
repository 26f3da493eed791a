/*
 * Holds one user's onboarding answers, with an empty optional marking a question left unanswered.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orv {

struct OnboardingAnswers {
  std::string name;
  std::vector<std::string> typingPains;
  std::optional<std::string> goalFocus;
  std::string primaryPocket;
  std::optional<bool> privacyMode;
};

} // namespace orv
