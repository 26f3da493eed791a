// The floating sign-up card on a private X server: a click inside the panel but outside the
// card reaches the window below; a click on the card reaches the card.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/account/views/SignupCardController.h"
#include "app/account/views/SignupCardPanel.h"
#include "app/testkit/XvfbSession.h"

#include <QPushButton>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace orv {
namespace {

TEST(SignupCardUnderXvfb, AClickOutsideTheCardReachesTheWindowBelow) {
  testing::XvfbSession::ensure();
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  Window below = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1920, 1080, 0, 0, 0);
  XSelectInput(x, below, ButtonPressMask);
  XMapWindow(x, below);
  XSync(x, False);

  int clicks = 0;
  auto* card = new QPushButton("card");
  QObject::connect(card, &QPushButton::clicked, [&] { ++clicks; });
  SignupCardController controller({}, {}, {});
  // A 600 x 400 panel at (500, 300); the pill-anchored 200 x 100 card sits 28 above its
  // bottom edge: top-down x 700..900, y 572..672.
  controller.present(card, QRect(500, 300, 600, 400), {200, 100}, SignupCardPresence::Anchor::pill);
  ASSERT_TRUE(testing::XvfbSession::waitFor([&] {
    XWindowAttributes a;
    return XGetWindowAttributes(x, Window(controller.panel->winId()), &a) &&
           a.map_state == IsViewable;
  }));
  testing::XvfbSession::waitFor([] { return false; }, 200);

  auto click = [&](int px, int py) {
    XTestFakeMotionEvent(x, -1, px, py, 0);
    XTestFakeButtonEvent(x, 1, True, 0);
    XTestFakeButtonEvent(x, 1, False, 0);
    XFlush(x);
  };
  auto belowGotClick = [&](int ms = 3000) {
    return testing::XvfbSession::waitFor(
        [&] {
          XEvent e;
          return XCheckTypedWindowEvent(x, below, ButtonPress, &e) == True;
        },
        ms);
  };
  click(800, 673); // 1 point below the card, inside the panel
  EXPECT_TRUE(belowGotClick());
  click(800, 620); // on the card
  EXPECT_TRUE(testing::XvfbSession::waitFor([&] { return clicks == 1; }));
  EXPECT_FALSE(belowGotClick(300));

  controller.presence->cardSize.set({0, 0}); // a card of no size lets everything through
  // The new shape goes over the panel's own X connection: let the server apply it first.
  testing::XvfbSession::waitFor([] { return false; }, 300);
  click(800, 620);
  EXPECT_TRUE(belowGotClick());
  EXPECT_EQ(clicks, 1);

  controller.dismiss();
  XDestroyWindow(x, below);
  XCloseDisplay(x);
}

} // namespace
} // namespace orv
