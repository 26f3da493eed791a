#pragma once

#include "app/dictation/panel/TakeAlerts.h"

namespace orv {

// A take's notices as modal message boxes (warning icon, the first button the default).
class QtTakeAlerts final : public TakeAlerts {
public:
  int show(const Alert& alert) override;
};

} // namespace orv
