#pragma once

#include "platform/screens/ScreenRect.h"

#include <cstdint>
#include <optional>

namespace orv {

// One display as the panels see it, in global bottom-up coordinates.
struct Screen {
  ScreenRect frame;
  ScreenRect visibleFrame;           // without the desktop's panels (the work area)
  double topSafeAreaInset = 0;       // height of the notch; 0 on a screen without one
  std::optional<uint32_t> displayID; // RandR output id; none when it could not be read
  bool operator==(const Screen&) const = default;
};

} // namespace orv
