#pragma once

#include "platform/screens/ScreenRect.h"

#include <functional>

namespace orv {

// The window a floating notice card sits in (the nudge, the dictation gate notice). It never
// activates the application and takes clicks only on its card. Main thread only.
class FloatingNoticePanel {
public:
  virtual ~FloatingNoticePanel() = default;
  // Global bottom-up coordinates.
  virtual void setFrame(const ScreenRect& frame) = 0;
  virtual bool isVisible() const = 0;
  // Alpha 0, ordered to the front without activating, then to 1 over `seconds` (ease-out).
  virtual void fadeIn(double seconds) = 0;
  // To alpha 0 over `seconds` (ease-in), then `done`. A later fadeIn drops `done`.
  virtual void fadeOut(double seconds, std::function<void()> done) = 0;
  virtual void orderOut() = 0;
};

} // namespace orv
