#pragma once

#include "platform/screens/ScreenRect.h"

#include <functional>

namespace orv {

// The verification card's window: the one notice panel that takes the keyboard. Main thread
// only.
class PromptPanel {
public:
  virtual ~PromptPanel() = default;
  // Global bottom-up coordinates.
  virtual void setFrame(const ScreenRect& frame) = 0;
  virtual bool isVisible() const = 0;
  // Raises the panel and gives it the keyboard focus.
  virtual void bringToFront() = 0;
  // Alpha 0, the application activated, the panel focused and in front, then alpha 1 over
  // `seconds` (ease-out).
  virtual void fadeInAsKey(double seconds) = 0;
  // To alpha 0 over `seconds` (ease-in), then `done`. A later fade-in drops `done`.
  virtual void fadeOut(double seconds, std::function<void()> done) = 0;
  virtual void orderOut() = 0;
};

} // namespace orv
