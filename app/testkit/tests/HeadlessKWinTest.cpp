// The KDE harness itself: KWin runs headless with XWayland, a native Wayland window takes the
// focus and the keys of the harness's RemoteDesktop portal session.
#include "app/testkit/HeadlessKWin.h"

#include <gtest/gtest.h>

namespace {

using orv::testing::HeadlessKWin;
using namespace std::chrono_literals;

TEST(HeadlessKWin, ANativeWindowGetsTheRemoteDesktopKeys) {
  std::string why;
  auto kwin = HeadlessKWin::start(&why);
  ASSERT_TRUE(kwin) << why;
  EXPECT_FALSE(kwin->xDisplay().empty());
  auto env = kwin->sessionEnvironment();
  EXPECT_EQ(env["XDG_SESSION_TYPE"], "wayland");
  EXPECT_EQ(env["XDG_CURRENT_DESKTOP"], "KDE");
  EXPECT_EQ(env["WAYLAND_DISPLAY"], kwin->waylandDisplay());

  auto window = kwin->startTextWindow("KWin notes");
  ASSERT_TRUE(window->readUntil("key", 1ms)) << window->output << kwin->lastError();
  const size_t from = window->output.size();
  for (int code : {35, 23}) { // h, i
    ASSERT_TRUE(kwin->pressKey(code)) << kwin->lastError();
    ASSERT_TRUE(kwin->releaseKey(code)) << kwin->lastError();
  }
  EXPECT_TRUE(window->readUntil("text: hi", 30s, from)) << window->output;
}

} // namespace
