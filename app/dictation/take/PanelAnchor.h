#pragma once

#include "platform/screens/ScreenRect.h"

namespace orv {

// Where the floating panel sits (global bottom-up coordinates): centred on centreX with its
// bottom at bottomY, kept inside the visible frame.
struct PanelAnchor {
  double centreX = 0;
  double bottomY = 0;
  ScreenRect visibleScreenFrame;
  bool operator==(const PanelAnchor&) const = default;
};

} // namespace orv
