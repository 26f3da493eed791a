// The Wayland harness itself: sway runs headless as an unprivileged user, a native Wayland
// window gets the focus and the keys of the test's own virtual keyboard, and X11 programs land
// on XWayland.
#include "app/testkit/HeadlessSway.h"

#include <gtest/gtest.h>

namespace {

using orv::testing::HeadlessSway;
using namespace std::chrono_literals;

TEST(HeadlessSway, ANativeWindowTakesTheFocusAndTheVirtualKeyboardsKeys) {
  if (const std::string why = HeadlessSway::unavailableReason(); !why.empty())
    GTEST_SKIP() << why;
  HeadlessSway sway({});
  std::string error;
  ASSERT_TRUE(sway.start(&error)) << error;
  const auto& env = sway.environment();
  ASSERT_TRUE(env.count("WAYLAND_DISPLAY") && env.count("SWAYSOCK") && env.count("DISPLAY"));

  auto window = sway.startTextWindow("Harness notes");
  ASSERT_TRUE(window->running()) << window->output << sway.log();
  EXPECT_EQ(sway.focusedWindow(), "Harness notes orv-test-text-window");
  ASSERT_TRUE(sway.keys({"hello"}));
  EXPECT_TRUE(window->readUntil("text: hello", 30s)) << window->output << sway.log();

  // An X11 program goes to XWayland, on the DISPLAY sway gave its programs.
  auto xterm = sway.spawn({"xterm", "-T", "Harness xterm"});
  EXPECT_TRUE(sway.waitForFocus("Harness xterm (X11)", 60s))
      << sway.focusedWindow() << xterm->output << sway.log();
}

} // namespace
