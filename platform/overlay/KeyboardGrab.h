#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace orv {

// An active keyboard grab on a window, so a panel reads keys while another window keeps the
// input focus (the panel is never focused or activated). Keys arrive as the key codes the
// panel's handlers use: Return 36, keypad Enter 76, Escape 53, Left 123, Right 124, Z 6, T 17;
// other keys are not reported. The grab is released by release() and by the destructor.
// Single-threaded: the owner watches fd() and calls dispatch() when it is readable.
class KeyboardGrab {
public:
  using KeyDown = std::function<void(uint16_t keyCode)>;

  KeyboardGrab();
  ~KeyboardGrab();
  KeyboardGrab(const KeyboardGrab&) = delete;
  KeyboardGrab& operator=(const KeyboardGrab&) = delete;

  // Grabs the keyboard for `window` (an X window id that must be viewable); false when the
  // server refuses (another grab is active, the window is not viewable) or there is no display.
  bool grab(uint64_t window, KeyDown onKeyDown);
  void release();
  bool isActive() const { return active_; }

  int fd() const;
  // Reads the events that have arrived and reports the key presses.
  void dispatch();

  // The key code of an X keysym, none for keys the panel does not use.
  static std::optional<uint16_t> keyCode(unsigned long keysym);

private:
  void* display_ = nullptr; // Display*
  bool active_ = false;
  KeyDown onKeyDown_;
};

} // namespace orv
