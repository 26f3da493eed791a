#pragma once

#include "app/dictation/take/views/PanelHitTarget.h"

#include <vector>

namespace orv {

// A view that draws its own controls and keeps them, as of its last paint, for presses and
// for accessibility.
class PanelHitTargetSource {
public:
  virtual ~PanelHitTargetSource() = default;
  virtual const std::vector<PanelHitTarget>& hitTargets() const = 0;
};

} // namespace orv
