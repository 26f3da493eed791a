// The live panel's controller over scripted screens, a recording window and the manual clock:
// placement, the screen choice, and how shows and hides overlap.
#include "app/meetings/panel/MeetingPanelController.h"
#include "app/meetings/MeetingLiveModel.h"
#include "base/ManualClock.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/screens/ScriptedScreens.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

struct RecordingWindow final : MeetingPanelController::Window {
  ScreenRect frame_;
  double alpha_ = 1;
  bool visible_ = false;
  int orderedFront = 0, orderedOut = 0;
  std::vector<ScreenRect> frames;

  ScreenRect frame() const override { return frame_; }
  void setFrame(const ScreenRect& f) override {
    frame_ = f;
    frames.push_back(f);
  }
  bool isVisible() const override { return visible_; }
  double alpha() const override { return alpha_; }
  void setAlpha(double a) override { alpha_ = a; }
  void orderFront() override {
    visible_ = true;
    ++orderedFront;
  }
  void orderOut() override {
    visible_ = false;
    ++orderedOut;
  }
};

// Drives a window the test keeps beyond the controller's life.
struct BorrowedWindow final : MeetingPanelController::Window {
  explicit BorrowedWindow(RecordingWindow& kept) : kept(kept) {}
  ScreenRect frame() const override { return kept.frame(); }
  void setFrame(const ScreenRect& f) override { kept.setFrame(f); }
  bool isVisible() const override { return kept.isVisible(); }
  double alpha() const override { return kept.alpha(); }
  void setAlpha(double a) override { kept.setAlpha(a); }
  void orderFront() override { kept.orderFront(); }
  void orderOut() override { kept.orderOut(); }
  RecordingWindow& kept;
};

Screen screenWithVisibleFrame(ScreenRect frame, ScreenRect visible) {
  Screen s;
  s.frame = frame;
  s.visibleFrame = visible;
  return s;
}

class MeetingPanelControllerTest : public ::testing::Test {
protected:
  void SetUp() override {
    ReduceMotion::setReader([this] { return reduceMotion; });
    screens.setScreens({main, second});
    screens.setPointer({100, 100});
  }

  MeetingPanelController::Environment environment() {
    return {screens, clock, clock,
            [this](std::shared_ptr<MeetingLiveModel>, const ScreenRect& frame) {
              ++built;
              auto w = std::make_unique<RecordingWindow>();
              w->frame_ = frame;
              window = w.get();
              return w;
            }};
  }

  bool reduceMotion = false;
  ManualClock clock;
  ScriptedScreens screens;
  // A 1440 x 900 main screen with a 25-point top panel, and a 1920 x 1080 one to its right.
  Screen main = screenWithVisibleFrame({0, 0, 1440, 900}, {0, 25, 1440, 875});
  Screen second = screenWithVisibleFrame({1440, 0, 1920, 1080}, {1440, 0, 1920, 1056});
  std::shared_ptr<MeetingLiveModel> model = std::make_shared<MeetingLiveModel>();
  MeetingPanelController controller{model, environment()};
  RecordingWindow* window = nullptr;
  int built = 0;
};

TEST(MeetingPanelControllerPlacement, TargetFrameSitsAtTheRightEdgeOfTheVisibleFrame) {
  EXPECT_EQ(MeetingPanelController::targetFrame({0, 25, 1440, 875}),
            (ScreenRect{1048, 41, 380, 843}));
  // A visible frame lower than 32 points gives a panel of no height, never a negative one.
  EXPECT_EQ(MeetingPanelController::targetFrame({100, 0, 800, 20}), (ScreenRect{508, 16, 380, 0}));
}

TEST_F(MeetingPanelControllerTest, ShowSlidesInFromBeyondTheScreenEdgeAndFadesIn) {
  controller.show();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(controller.animationID(), 1);
  EXPECT_TRUE(window->isVisible());
  // Starts 8 points beyond the screen's full frame, at the target's y and height, transparent.
  EXPECT_EQ(window->frames.front(), (ScreenRect{1448, 41, 380, 843}));
  EXPECT_DOUBLE_EQ(window->alpha(), 0);

  clock.advanceSeconds(0.31); // the fade (0.3025 s) is done, the slide is not
  EXPECT_DOUBLE_EQ(window->alpha(), 1);
  EXPECT_GT(window->frame().x, 1048);
  EXPECT_LT(window->frame().x, 1448);
  clock.advanceSeconds(0.3);
  EXPECT_EQ(window->frame(), (ScreenRect{1048, 41, 380, 843}));
  EXPECT_FALSE(controller.isAnimating());
  EXPECT_EQ(clock.pendingTimers(), 0u);
  EXPECT_EQ(window->orderedFront, 1);
}

TEST_F(MeetingPanelControllerTest, TheScreenIsTheGivenOneElseTheOneUnderThePointer) {
  screens.setPointer({2000, 500}); // on the second display
  controller.show();
  clock.advanceSeconds(1);
  EXPECT_EQ(controller.currentScreen(), second);
  EXPECT_EQ(window->frame(), (ScreenRect{1440 + 1920 - 392, 16, 380, 1024}));

  // Fully shown: a show on another screen moves it there at once, without an animation.
  const int64_t id = controller.animationID();
  controller.show(main);
  EXPECT_EQ(window->frame(), (ScreenRect{1048, 41, 380, 843}));
  EXPECT_EQ(controller.animationID(), id);
  EXPECT_FALSE(controller.isAnimating());
  EXPECT_EQ(built, 1); // the window is built once
}

TEST_F(MeetingPanelControllerTest, PointerOffEveryScreenFallsBackToTheMainScreen) {
  screens.setPointer({-500, -500});
  controller.show();
  EXPECT_EQ(controller.currentScreen(), main);
}

TEST_F(MeetingPanelControllerTest, NoScreenAtAllShowsNothing) {
  screens.setScreens({});
  controller.show();
  EXPECT_EQ(controller.panel(), nullptr);
  EXPECT_FALSE(controller.currentScreen().has_value());
  controller.hide(); // no window: nothing
  EXPECT_EQ(controller.animationID(), 0);
}

TEST_F(MeetingPanelControllerTest, HideSlidesOutThenOrdersOutWithAlphaRestored) {
  controller.show();
  clock.advanceSeconds(1);
  controller.hide();
  EXPECT_TRUE(controller.isHiding());
  clock.advanceSeconds(0.15);
  EXPECT_GT(window->frame().x, 1048);
  EXPECT_TRUE(window->isVisible());
  clock.advanceSeconds(0.2);
  EXPECT_FALSE(window->isVisible());
  EXPECT_DOUBLE_EQ(window->alpha(), 1);
  EXPECT_FALSE(controller.isHiding());
  // The frame stays where the hide left it: beyond the right edge.
  EXPECT_EQ(window->frame(), (ScreenRect{1448, 41, 380, 843}));
  // The next show puts it at the start frame again.
  controller.show();
  EXPECT_DOUBLE_EQ(window->alpha(), 0);
  EXPECT_EQ(window->frame().x, 1448);
}

TEST_F(MeetingPanelControllerTest, ASecondHideDoesNothingAndOneCompletionOrdersOut) {
  controller.show();
  clock.advanceSeconds(1);
  controller.hide();
  const int64_t id = controller.animationID();
  controller.hide();
  EXPECT_EQ(controller.animationID(), id);
  clock.advanceSeconds(1);
  EXPECT_EQ(window->orderedOut, 1);
  EXPECT_DOUBLE_EQ(window->alpha(), 1);
  controller.hide(); // not visible: nothing
  EXPECT_EQ(controller.animationID(), id);
}

TEST_F(MeetingPanelControllerTest, AShowDuringAHideTurnsBackAndTheHideCompletionDoesNothing) {
  controller.show();
  clock.advanceSeconds(1);
  controller.hide();
  clock.advanceSeconds(0.2);
  const ScreenRect midway = window->frame();
  ASSERT_GT(midway.x, 1048);
  ASSERT_LT(window->alpha(), 1);
  controller.show();
  EXPECT_FALSE(controller.isHiding());
  // From where it is, not from the start frame.
  EXPECT_EQ(window->frames.back().x, midway.x);
  clock.advanceSeconds(1);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->orderedOut, 0);
  EXPECT_EQ(window->frame(), (ScreenRect{1048, 41, 380, 843}));
  EXPECT_DOUBLE_EQ(window->alpha(), 1);
}

TEST_F(MeetingPanelControllerTest, ReduceMotionOnlyFades) {
  reduceMotion = true;
  controller.show();
  EXPECT_EQ(window->frames.front(), (ScreenRect{1048, 41, 380, 843}));
  EXPECT_DOUBLE_EQ(window->alpha(), 0);
  clock.advanceSeconds(0.2);
  EXPECT_LT(window->alpha(), 1);
  clock.advanceSeconds(0.06);
  EXPECT_DOUBLE_EQ(window->alpha(), 1);
  EXPECT_EQ(window->frames.size(), 1u); // never moved

  controller.hide();
  clock.advanceSeconds(0.1);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->frame().x, 1048);
  clock.advanceSeconds(0.06);
  EXPECT_FALSE(window->isVisible());
  EXPECT_DOUBLE_EQ(window->alpha(), 1);
}

TEST_F(MeetingPanelControllerTest, EscapeHidesAndDoesNothingOnceTheControllerIsGone) {
  controller.show();
  clock.advanceSeconds(1);
  window->onEscape();
  EXPECT_TRUE(controller.isHiding());

  auto other = std::make_unique<MeetingPanelController>(model, environment());
  other->show();
  auto escape = window->onEscape;
  other.reset();
  escape(); // consumed, nothing happens
}

TEST_F(MeetingPanelControllerTest, AHideLeavesByTheMainScreenWhenThePanelsScreenHasGone) {
  screens.setPointer({2000, 500});
  controller.show();
  clock.advanceSeconds(1);
  screens.setScreens({main}); // the second display is unplugged
  controller.hide();
  clock.advanceSeconds(1);
  EXPECT_EQ(window->frame().x, 1440 + 8);
  // With no screen at all the hide only fades.
  controller.show(second);
  clock.advanceSeconds(1);
  screens.setScreens({});
  controller.hide();
  clock.advanceSeconds(0.16);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->frame().x, 1440 + 1920 - 392);
}

TEST_F(MeetingPanelControllerTest, ReleasingTheControllerDuringAHideLeavesNothingToRun) {
  RecordingWindow kept; // outlives the controller, so a late call would show on it
  auto env = environment();
  env.makeWindow = [&kept](std::shared_ptr<MeetingLiveModel>, const ScreenRect& frame) {
    kept.frame_ = frame;
    return std::make_unique<BorrowedWindow>(kept);
  };
  auto owned = std::make_unique<MeetingPanelController>(model, env);
  owned->show();
  clock.advanceSeconds(1);
  ASSERT_TRUE(kept.visible_);
  owned->hide();
  clock.advanceSeconds(0.1); // mid-slide
  const auto frames = kept.frames.size();
  const double alpha = kept.alpha_;
  ASSERT_GT(clock.pendingTimers(), 0u) << "the hide's steps and completion are due later";
  owned.reset();
  clock.advanceSeconds(1); // they come due and find no controller
  EXPECT_EQ(clock.pendingTimers(), 0u);
  EXPECT_EQ(kept.frames.size(), frames) << "no frame step moved the released panel";
  EXPECT_EQ(kept.alpha_, alpha);
  EXPECT_EQ(kept.orderedOut, 0) << "no completion ordered it out";
  EXPECT_TRUE(kept.visible_);
}

} // namespace
} // namespace orv
