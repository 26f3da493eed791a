#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orv {

enum class OnboardingStylePreset;

// The four example applications of the style step, in the order every list shows them.
enum class OnboardingStyleApp { whatsApp, gmail, slack, notes };

namespace OnboardingStyleApps {

const std::vector<OnboardingStyleApp>& all();
std::string rawValue(OnboardingStyleApp app); // the case name
std::optional<OnboardingStyleApp> fromRaw(const std::string& raw);
std::string title(OnboardingStyleApp app);
// Where the application's tone is stored in "appWritingTone.v1".
std::string destinationKey(OnboardingStyleApp app);
// The spoken example, lower case and without a final full stop.
std::string transcript(OnboardingStyleApp app);
// The spoken example written in `preset`; three Gmail results end with `firstName`.
std::string styledText(OnboardingStyleApp app, OnboardingStylePreset preset,
                       const std::string& firstName);

} // namespace OnboardingStyleApps

} // namespace orv
