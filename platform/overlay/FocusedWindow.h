#pragma once

#include <cstdint>

namespace orv {

// The X input focus: which window has it, and handing it to a window.
class FocusedWindow {
public:
  // 0 when there is no display or no focused window.
  static uint64_t current();
  static void set(uint64_t window);
};

} // namespace orv
