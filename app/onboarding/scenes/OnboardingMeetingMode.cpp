/*
 * Maps each meeting mode to its raw string and its label, and finds a mode from a raw string by
 * comparing it with rawValue() of every entry in all().
 */
#include "app/onboarding/scenes/OnboardingMeetingMode.h"

namespace orv::OnboardingMeetingModes {

const std::vector<OnboardingMeetingMode>& all() {
  static const std::vector<OnboardingMeetingMode> modes{OnboardingMeetingMode::call,
                                                        OnboardingMeetingMode::inRoom};
  return modes;
}

std::string_view rawValue(OnboardingMeetingMode mode) {
  return mode == OnboardingMeetingMode::call ? "call" : "inRoom";
}

std::optional<OnboardingMeetingMode> fromRaw(std::string_view raw) {
  // The match is exact and case-sensitive; other text gives nullopt, not a default mode.
  for (const OnboardingMeetingMode mode : all())
    if (rawValue(mode) == raw)
      return mode;
  return std::nullopt;
}

std::string label(OnboardingMeetingMode mode) {
  return mode == OnboardingMeetingMode::call ? "Meet or Zoom" : "In the room";
}

} // namespace orv::OnboardingMeetingModes
