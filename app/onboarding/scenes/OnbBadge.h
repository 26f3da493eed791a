#pragma once

#include "app/onboarding/scenes/OnbAppIconKind.h"

#include <string>

namespace orv {

// The destination badge of the scene pill: the application's icon and its writing tone.
struct OnbBadge {
  OnbAppIconKind kind = OnbAppIconKind::whatsapp;
  std::string tone;
  bool operator==(const OnbBadge&) const = default;
};

} // namespace orv
