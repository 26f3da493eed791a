// The floating panel on a private X server: clicks outside its clickable area reach the window
// behind it, showing it leaves the input focus where it was, and its keyboard grab reads keys
// while another window keeps the focus.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/dictation/take/views/FloatingPanelWindow.h"
#include "app/dictation/take/views/FloatingRecordingPanelView.h"
#include "app/dictation/take/views/PanelContentContainerView.h"
#include "app/dictation/take/views/TransparentPanel.h"
#include "base/ManualClock.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QThread>
#include <QToolTip>

#include "app/testkit/XWindowBehind.h" // Xlib after Qt

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>

namespace orv {
namespace {

bool waitFor(const std::function<bool()>& done, int ms = 3000) {
  return testing::XvfbSession::waitFor(done, ms);
}

class PanelUnderXvfb : public ::testing::Test {
protected:
  static void SetUpTestSuite() { testing::XvfbSession::ensure(); }

  void SetUp() override {
    ASSERT_NE(x_, nullptr);

    PanelCallbacks callbacks;
    callbacks.onCancel = [this] { ++cancels_; };
    window_ =
        std::make_unique<FloatingPanelWindow>(model_, callbacks, PanelSources{}, clock_, clock_);
    window_->panel->setScreenFrame({700, 33, 520, 260}); // Qt y 787 on the 1080 screen
    window_->panel->setAlpha(1);
    window_->panel->showWithoutActivating();
    ASSERT_TRUE(waitFor([this] { return viewable() && !window_->view->hitTargets().empty(); }));
    window_->view->settle();
    waitFor([] { return false; }, 100);
  }

  void TearDown() override { window_.reset(); }

  bool viewable() { return behind_.isViewable(Window(window_->panel->winId())); }
  Window focus() { return behind_.focus(); }
  void click(int x, int y) { behind_.click(x, y); }

  void type(KeySym sym) {
    const KeyCode code = XKeysymToKeycode(x_, sym);
    XTestFakeKeyEvent(x_, code, True, 0);
    XTestFakeKeyEvent(x_, code, False, 0);
    XFlush(x_);
  }

  bool behindGot(int type) { return behind_.got(type); }

  ManualClock clock_;
  FloatingPanelViewModel model_;
  std::unique_ptr<FloatingPanelWindow> window_;
  testing::XWindowBehind behind_;
  Display* x_ = behind_.display();
  int cancels_ = 0;
};

TEST_F(PanelUnderXvfb, AClickOutsideTheClickableAreaReachesTheWindowBehind) {
  // Inside the panel's frame, far from the pill: passes through.
  click(700 + 100, 787 + 100);
  EXPECT_TRUE(behindGot(ButtonPress));
  EXPECT_EQ(cancels_, 0);
  // The cancel button, right of the collapsed pill, is inside the clickable bar.
  const QRectF cancel = window_->view->cancelButtonRect();
  ASSERT_FALSE(cancel.isEmpty());
  click(700 + int(cancel.center().x()), 787 + int(cancel.center().y()));
  EXPECT_TRUE(waitFor([this] { return cancels_ == 1; }));
  EXPECT_FALSE(behindGot(ButtonPress));
  // With a zero clickable area the whole panel lets clicks through.
  window_->container->setInteractiveRect({});
  click(700 + int(cancel.center().x()), 787 + int(cancel.center().y()));
  EXPECT_TRUE(behindGot(ButtonPress));
  EXPECT_EQ(cancels_, 1);
}

TEST_F(PanelUnderXvfb, ShowingNeverMovesTheInputFocus) {
  EXPECT_EQ(focus(), behind_.window());
  window_->panel->hide();
  window_->panel->showWithoutActivating();
  waitFor([this] { return viewable(); });
  waitFor([] { return false; }, 100);
  EXPECT_EQ(focus(), behind_.window());
  EXPECT_TRUE(window_->panel->windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

TEST_F(PanelUnderXvfb, TheKeyboardGrabReadsKeysWhileTheFocusStaysAndIsReleased) {
  std::vector<uint16_t> keys;
  window_->panel->onKeyDown = [&](uint16_t code) {
    keys.push_back(code);
    return true;
  };
  ASSERT_TRUE(window_->panel->setAcceptsKeyboard(true));
  type(XK_Escape);
  type(XK_Return);
  type(XK_a); // not one of the panel's keys
  EXPECT_TRUE(waitFor([&] { return keys.size() == 2; }));
  waitFor([] { return false; }, 100);
  EXPECT_EQ(keys, (std::vector<uint16_t>{53, 36}));
  EXPECT_EQ(focus(), behind_.window());
  EXPECT_FALSE(behindGot(KeyPress)); // the grab kept the keys

  window_->panel->setAcceptsKeyboard(false);
  type(XK_a);
  EXPECT_TRUE(behindGot(KeyPress));
  EXPECT_EQ(keys.size(), 2u);

  // Hiding the panel ends a grab too.
  ASSERT_TRUE(window_->panel->setAcceptsKeyboard(true));
  window_->panel->hide();
  EXPECT_FALSE(window_->panel->acceptsKeyboard());
  type(XK_a);
  EXPECT_TRUE(behindGot(KeyPress));
}

// The panel is never the active window; pointing at a control still shows its help, which is
// where the card names the key each control answers to.
TEST_F(PanelUnderXvfb, PointingAtAControlShowsItsHelpThoughThePanelIsNotActive) {
  EXPECT_FALSE(window_->panel->isActiveWindow());
  const QRectF cancel = window_->view->cancelButtonRect();
  ASSERT_FALSE(cancel.isEmpty());
  XTestFakeMotionEvent(x_, -1, 700 + int(cancel.center().x()) - 2, 787 + int(cancel.center().y()),
                       0);
  XTestFakeMotionEvent(x_, -1, 700 + int(cancel.center().x()), 787 + int(cancel.center().y()), 0);
  XFlush(x_);
  ASSERT_TRUE(waitFor([] { return QToolTip::isVisible(); }, 5000));
  EXPECT_TRUE(QToolTip::text().startsWith("Cancel this dictation"))
      << QToolTip::text().toStdString();
  QToolTip::hideText();
}

TEST_F(PanelUnderXvfb, PlacementConvertsTheBottomUpFrame) {
  EXPECT_EQ(window_->panel->geometry(), QRect(700, 787, 520, 260));
  EXPECT_EQ(window_->panel->screenFrame(), (ScreenRect{700, 33, 520, 260}));
  // The collapsed bar in Qt's coordinates: 38 high at the bottom.
  EXPECT_EQ(window_->container->interactiveQtRect(), QRectF(202, 222, 146, 38));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(PanelUnderXvfb, FadesFollowTheClockAndTheOutFadeCompletes) {
  window_->panel->setAlpha(0);
  window_->panel->fadeIn(clock_);
  clock_.advanceSeconds(0.075);
  waitFor([] { return false; }, 60);
  const double half = window_->panel->alpha();
  EXPECT_GT(half, 0.5); // ease-out: past half way at half time
  EXPECT_LT(half, 1);
  clock_.advanceSeconds(0.1);
  EXPECT_TRUE(waitFor([this] { return window_->panel->alpha() == 1; }));
  bool closed = false;
  window_->panel->fadeOut(clock_, [&] { closed = true; });
  clock_.advanceSeconds(0.2);
  EXPECT_TRUE(waitFor([&] { return closed; }));
  EXPECT_EQ(window_->panel->alpha(), 0);
  EXPECT_TRUE(viewable()); // still mapped, only drawn as nothing
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(PanelUnderXvfb, PointingAtThePillOpensTheCardAndItsClickableAreaGrows) {
  std::vector<bool> reports;
  // The window's own wrapper recomputes the area; the test only listens.
  const QRectF pill = window_->view->pillRect();
  XTestFakeMotionEvent(x_, -1, 700 + int(pill.center().x()), 787 + int(pill.center().y()), 0);
  XFlush(x_);
  EXPECT_TRUE(waitFor([this] { return model_.isExpanded.get(); }));
  EXPECT_EQ(window_->container->interactiveRect(), (ScreenRect{0, 0, 520, 144}));
  // Off the card: it closes 90 ms later on the take's clock.
  XTestFakeMotionEvent(x_, -1, 100, 100, 0);
  XFlush(x_);
  waitFor([] { return false; }, 100);
  EXPECT_TRUE(model_.isExpanded);
  clock_.advanceSeconds(0.1);
  EXPECT_FALSE(model_.isExpanded);
  EXPECT_EQ(window_->container->interactiveRect(), (ScreenRect{202, 0, 146, 38}));
}

TEST_F(PanelUnderXvfb, TheStopControlChecksTheStateAgainWhenPressed) {
  int stops = 0;
  FloatingPanelViewModel model;
  model.isExpanded = true;
  PanelCallbacks callbacks;
  callbacks.onStop = [&] { ++stops; };
  FloatingRecordingPanelView view(model, callbacks, {}, clock_, clock_);
  view.resize(520, 260);
  view.settle();
  view.grab(); // paints, which lays out the controls
  const PanelHitTarget* stop = nullptr;
  for (const auto& t : view.hitTargets())
    if (t.accessibleName == "Stop and review dictation")
      stop = &t;
  ASSERT_NE(stop, nullptr);
  EXPECT_TRUE(stop->enabled);
  auto press = stop->action;
  model.state = FloatingPanelState::processing; // recording ended before the press landed
  press();
  EXPECT_EQ(stops, 0);
  model.state = FloatingPanelState::recording;
  press();
  EXPECT_EQ(stops, 1);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(PanelUnderXvfb, TheDrawnControlsAreAccessibleButtons) {
  QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(window_->view);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->text(QAccessible::Name), "Orvindle dictation");
  QAccessibleInterface* cancel = nullptr;
  for (int i = 0; i < panel->childCount(); ++i)
    if (panel->child(i)->text(QAccessible::Name) == "Cancel dictation")
      cancel = panel->child(i);
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->role(), QAccessible::Button);
  EXPECT_EQ(cancel->text(QAccessible::Description),
            "Cancel this dictation (undoable for a few seconds)");
  EXPECT_TRUE(cancel->rect().intersects(window_->panel->geometry()));
  cancel->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(cancels_, 1);
}

} // namespace
} // namespace orv
