#pragma once

#include "app/styles/OnboardingStylePreset.h"

#include <string>
#include <vector>

namespace orv {

// The answer to a first-use style question (the controller's `Outcome`): a preset tone, the
// samples the user pasted, or a skip.
struct FirstUseOutcome {
  enum class Case { preset, pasted, skip };
  Case kind = Case::skip;
  OnboardingStylePreset preset = OnboardingStylePreset::briefMate; // for `preset`
  std::vector<std::string> samples;                                // for `pasted`

  static FirstUseOutcome ofPreset(OnboardingStylePreset preset) {
    return {Case::preset, preset, {}};
  }
  static FirstUseOutcome ofPasted(std::vector<std::string> samples) {
    return {Case::pasted, OnboardingStylePreset::briefMate, std::move(samples)};
  }
  static FirstUseOutcome ofSkip() { return {}; }
  bool operator==(const FirstUseOutcome&) const = default;
};

} // namespace orv
