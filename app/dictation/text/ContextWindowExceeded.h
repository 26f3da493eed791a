#pragma once

#include <stdexcept>

namespace orv::OnDeviceStyler {

// The instructions and prompt do not fit the model's context window.
struct ContextWindowExceeded : std::runtime_error {
  ContextWindowExceeded() : std::runtime_error("ContextWindowExceeded") {}
};

} // namespace orv::OnDeviceStyler
