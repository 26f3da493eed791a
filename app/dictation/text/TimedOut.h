#pragma once

#include <stdexcept>

namespace orv::OnDeviceStyler {

// The time budget ran out before the model answered.
struct TimedOut : std::runtime_error {
  TimedOut() : std::runtime_error("TimedOut") {}
};

} // namespace orv::OnDeviceStyler
