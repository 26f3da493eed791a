// The pill's panel on a private X server: it hangs at the top centre of the primary screen as an
// override-redirect window, showing it leaves the input focus where it was, a click outside its
// clickable area reaches the window behind, and the cancel button acts on the first click, also
// when pointing at it widened the pill.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/dictation/take/views/PanelContentContainerView.h"
#include "app/notch/NotchPillController.h"
#include "app/notch/views/NotchPanel.h"
#include "app/notch/views/NotchPanelWindow.h"
#include "app/notch/views/NotchPillView.h"
#include "app/testkit/XWindowBehind.h"
#include "base/ManualClock.h"
#include "platform/screens/X11Screens.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <optional>

namespace orv {
namespace {

bool waitFor(const std::function<bool()>& done, int ms = 3000) {
  return testing::XvfbSession::waitFor(done, ms);
}

class NotchPanelUnderXvfb : public ::testing::Test {
protected:
  static void SetUpTestSuite() { testing::XvfbSession::ensure(); }

  void SetUp() override {
    ASSERT_NE(x_, nullptr);
    screens_ = std::make_unique<X11Screens>();
    pill_ = std::make_unique<NotchPillController>(NotchPillController::Environment{
        *screens_, clock_, clock_, notifications_, NotchPanelWindow::factory({}, clock_, clock_)});
    pill_->onCancel = [this] { ++cancels_; };
    const auto screen = screens_->mainScreen();
    ASSERT_TRUE(screen.has_value());
    ASSERT_TRUE(pill_->show(*screen, model_));
    clock_.runPending(); // presented on the next turn
    window_ = static_cast<NotchPanelWindow*>(pill_->panel().get());
    ASSERT_TRUE(waitFor([this] { return viewable(); }));
    window_->view()->settle();
    ASSERT_TRUE(waitFor([this] { return !window_->view()->hitTargets().empty(); }));
  }

  void TearDown() override {
    pill_.reset();
    clock_.runPending();
  }

  Window panelWindow() const { return Window(window_->panel()->winId()); }

  bool viewable() { return behind_.isViewable(panelWindow()); }
  Window focus() { return behind_.focus(); }
  void click(int x, int y) { behind_.click(x, y); }
  bool behindGotPress(int ms = 1000) { return behind_.got(ButtonPress, ms); }

  ManualClock clock_;
  NotificationCenter notifications_{clock_};
  FloatingPanelViewModel model_;
  std::unique_ptr<X11Screens> screens_;
  std::unique_ptr<NotchPillController> pill_;
  NotchPanelWindow* window_ = nullptr;
  testing::XWindowBehind behind_{0x6a7a8a};
  Display* x_ = behind_.display();
  int cancels_ = 0;
};

TEST_F(NotchPanelUnderXvfb, ThePanelHangsAtTheTopCentreOutsideTheWindowManager) {
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(x_, panelWindow(), &a));
  EXPECT_TRUE(a.override_redirect);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(x_, panelWindow(), DefaultRootWindow(x_), 0, 0, &x, &y, &child);
  EXPECT_EQ(QRect(x, y, a.width, a.height), QRect(694, 0, 464, 156));
  EXPECT_EQ(window_->container()->interactiveQtRect(), QRectF(101.5, 0, 329, 32));
  EXPECT_TRUE(NotchPillController::isVisible());
  // The screen as the X server shows it, kept in the test's folder for looking at.
  waitFor([] { return false; }, 100);
  QGuiApplication::primaryScreen()->grabWindow(0).copy(600, 0, 652, 200).save("notch-panel.png");
}

TEST_F(NotchPanelUnderXvfb, ShowingNeverMovesTheInputFocus) {
  waitFor([] { return false; }, 100);
  EXPECT_EQ(focus(), behind_.window());
  pill_->hide(false);
  ASSERT_TRUE(pill_->show(*screens_->mainScreen(), model_));
  window_ = static_cast<NotchPanelWindow*>(pill_->panel().get());
  waitFor([this] { return viewable(); });
  waitFor([] { return false; }, 100);
  EXPECT_EQ(focus(), behind_.window());
}

TEST_F(NotchPanelUnderXvfb, AClickOutsideTheClickableAreaReachesTheWindowBehind) {
  click(694 + 20, 100); // in the panel's frame, below and left of the pill
  EXPECT_TRUE(behindGotPress());
  click(694 + 200, 16); // on the pill's body
  EXPECT_FALSE(behindGotPress(300));
  EXPECT_EQ(cancels_, 0);
}

TEST_F(NotchPanelUnderXvfb, TheCancelButtonActsOnTheFirstClick) {
  const PanelHitTarget* cancel = nullptr;
  for (const auto& t : window_->view()->hitTargets())
    if (t.accessibleName == "Cancel dictation")
      cancel = &t;
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->help, "Cancel");
  const QPointF c = cancel->rect.center();
  click(694 + int(c.x()), int(c.y()));
  EXPECT_TRUE(waitFor([this] { return cancels_ == 1; }));
  EXPECT_FALSE(behindGotPress(200));
  EXPECT_EQ(focus(), behind_.window());
}

// Pointing at the button widens the pill around it; the button stays under the pointer and the
// click there cancels.
TEST_F(NotchPanelUnderXvfb, PointingAtTheCancelButtonWidensThePillAndLeavesTheButtonThere) {
  const auto cancelRect = [this] {
    for (const auto& t : window_->view()->hitTargets())
      if (t.accessibleName == "Cancel dictation")
        return std::optional(t.rect);
    return std::optional<QRectF>();
  };
  ASSERT_TRUE(cancelRect());
  const QPoint at = cancelRect()->center().toPoint();
  XTestFakeMotionEvent(x_, -1, 694 + at.x(), at.y(), 0);
  XFlush(x_);
  ASSERT_TRUE(waitFor([&] { return QCursor::pos() == QPoint(694 + at.x(), at.y()); }));
  clock_.advanceSeconds(0.1); // the hover ticks see the pointer
  ASSERT_TRUE(pill_->presence()->isExpanded());
  window_->view()->settle();
  ASSERT_TRUE(waitFor([&] {
    QApplication::processEvents();
    return cancelRect() && cancelRect()->contains(at);
  })) << "the button moved from under the pointer";
  click(694 + at.x(), at.y());
  EXPECT_TRUE(waitFor([this] { return cancels_ == 1; }));
}

} // namespace
} // namespace orv
