#pragma once

#include "app/notices/PillNudge.h"
#include "base/Signal.h"

#include <optional>

namespace orv {

// The nudge on the card; none: nothing to show. `changed` follows every set.
class PillNudgeModel {
public:
  const std::optional<PillNudge>& nudge() const { return nudge_; }
  void setNudge(std::optional<PillNudge> nudge) {
    nudge_ = std::move(nudge);
    changed.notify();
  }
  Signal<> changed;

private:
  std::optional<PillNudge> nudge_;
};

} // namespace orv
