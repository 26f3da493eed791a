#pragma once

#include "platform/paste/PasteKeys.h"

#include <memory>
#include <mutex>
#include <string>

namespace orv {

// The paste chord through the virtual keyboard protocol of wlroots compositors (sway). The
// keyboard is made once, with the seat's own keymap, so V and the modifiers are where the user's
// layout has them; the first key of a new virtual keyboard is lost while the compositor takes
// its keymap to the focused client, so a harmless Shift goes first and the keyboard waits for
// the compositor before it is used. Such a keyboard's keys do not move its modifiers: the
// chord sets them itself.
class VirtualKeyboardPasteKeys final : public PasteKeys {
public:
  // Empty: $WAYLAND_DISPLAY. The compositor is reached at the first use.
  explicit VirtualKeyboardPasteKeys(std::string displayName = {});
  ~VirtualKeyboardPasteKeys() override;
  bool postPaste(bool terminal) override;
  bool isAvailable() override;
  // Makes the keyboard now, so that the first take does not wait for it.
  void prepare();

private:
  struct Keyboard;
  bool open();

  std::string displayName_;
  std::mutex mutex_;
  std::unique_ptr<Keyboard> keyboard_;
  bool unavailable_ = false; // the compositor has no virtual keyboard
};

} // namespace orv
