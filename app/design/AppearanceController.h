#pragma once

#include "app/design/ThemePreference.h"

#include <functional>

namespace orv {

// Applies the colour theme to the whole application and tells when the desktop's own light or
// dark choice changes.
class AppearanceController {
public:
  virtual ~AppearanceController() = default;
  virtual void apply(ThemePreference theme) = 0;
  // `changed` may be called on any thread.
  virtual void observeSystemAppearance(std::function<void()> changed) = 0;
};

} // namespace orv
