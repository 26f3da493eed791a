#pragma once

#include "app/notices/RecordingMilestone.h"
#include "base/Clock.h"
#include "base/Signal.h"

#include <optional>

namespace orv {

// What the celebration card shows: nothing while `milestone` is none; its animation runs from
// `startedAt`.
struct MilestoneCelebrationModel {
  std::optional<RecordingMilestone> milestone;
  WallTime startedAt{};
  Signal<> changed;
};

} // namespace orv
