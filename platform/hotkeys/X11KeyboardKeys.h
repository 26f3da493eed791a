#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// What the X keyboard map says about keys, by keysym name ("Control_R", "XF86Fn").
class X11KeyboardKeys {
public:
  // Of `keySyms`, in their order, those the keyboard has a key for; none without a display.
  static std::vector<std::string> present(const std::vector<std::string>& keySyms,
                                          const std::string& display = {});
  // The name of a keysym number; empty when X knows none.
  static std::string name(uint32_t keySym);
};

} // namespace orv
