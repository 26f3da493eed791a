#pragma once

#include "app/dictation/destination/AppStyleGuide.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// The four writing presets offered per application, with the tone each one stores.
enum class OnboardingStylePreset { briefMate, friendly, professional, asSaid };

namespace OnboardingStylePresets {

const std::vector<OnboardingStylePreset>& all();
std::string rawValue(OnboardingStylePreset preset); // the case name
std::optional<OnboardingStylePreset> fromRaw(const std::string& raw);
std::string title(OnboardingStylePreset preset); // also the Styles settings' label
std::string summary(OnboardingStylePreset preset);
AppStyleGuide::Tone tone(OnboardingStylePreset preset); // stored as 3, 0, 2, 1

} // namespace OnboardingStylePresets

} // namespace orv
