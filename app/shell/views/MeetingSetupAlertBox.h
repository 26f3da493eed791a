#pragma once

#include "app/meetings/detection/GoogleMeetRecordingCoordinator.h"

#include <functional>

namespace orv {

// The meeting detection setup status as the design's modal alert over the active window: "OK",
// and "Enable Meet Detection…" when the alert offers it; `done` tells whether that button ended
// it.
void showMeetingSetupAlert(const GoogleMeetRecordingCoordinator::SetupAlert& alert,
                           std::function<void(bool)> done);

} // namespace orv
