#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// How the meeting the onboarding shows is held: a video call in the browser or a meeting in
// the room. The raw value is the case name.
enum class OnboardingMeetingMode { call, inRoom };

namespace OnboardingMeetingModes {

const std::vector<OnboardingMeetingMode>& all(); // call, inRoom
std::string_view rawValue(OnboardingMeetingMode mode);
std::optional<OnboardingMeetingMode> fromRaw(std::string_view raw);
// The toggle's segment title: "Meet or Zoom", "In the room".
std::string label(OnboardingMeetingMode mode);

} // namespace OnboardingMeetingModes

} // namespace orv

template <> struct std::hash<orv::OnboardingMeetingMode> {
  std::size_t operator()(orv::OnboardingMeetingMode mode) const noexcept {
    return std::hash<std::string_view>{}(orv::OnboardingMeetingModes::rawValue(mode));
  }
};
