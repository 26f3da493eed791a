/*
 * Checks the keysym table and the behaviour without a display, so neither test needs an X server.
 */
#include "platform/overlay/KeyboardGrab.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace orv {
namespace {

TEST(KeyboardGrab, KeysymsBecomeThePanelsKeyCodes) {
  const std::pair<unsigned long, std::optional<uint16_t>> table[] = {
      {XK_Return, 36},
      {XK_KP_Enter, 76},
      {XK_Escape, 53},
      {XK_Left, 123},
      {XK_Right, 124},
      {XK_z, 6},
      {XK_Z, 6},
      {XK_t, 17},
      {XK_T, 17},
      {XK_a, std::nullopt},
      {XK_Up, std::nullopt},
  };
  for (const auto& [sym, code] : table)
    EXPECT_EQ(KeyboardGrab::keyCode(sym), code) << sym;
}

TEST(KeyboardGrab, WithoutADisplayNothingIsGrabbed) {
  const char* display = std::getenv("DISPLAY");
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string saved = display ? display : "";
  ::setenv("DISPLAY", ":no-such-display", 1);
  // Built after DISPLAY is changed, because the constructor opens the display.
  KeyboardGrab grab;
  EXPECT_FALSE(grab.grab(1, [](uint16_t) {}));
  EXPECT_FALSE(grab.isActive());
  EXPECT_EQ(grab.fd(), -1);
  grab.dispatch();
  // An unset variable is unset again, not left empty.
  if (display)
    ::setenv("DISPLAY", saved.c_str(), 1);
  else
    ::unsetenv("DISPLAY");
}

} // namespace
} // namespace orv
