// The pill controller's life on scripted screens and a manual clock: the show order, presence
// on the next turn, hover with its grace, cards clearing the expansion, display changes, the
// fade-out and the visibility flag; and the card choreography with its generation rule.
#include <gtest/gtest.h>

#include "app/notch/NotchCardChoreography.h"
#include "app/notch/NotchPillController.h"
#include "base/ManualClock.h"
#include "platform/screens/ScriptedScreens.h"

namespace orv {
namespace {

// A panel that records what the controller does to it.
struct RecordedPanel : NotchPillController::Panel {
  explicit RecordedPanel(std::vector<std::string>& log, ScreenRect f) : log(log), frame_(f) {}
  void installContent(const NotchPillController::Content& c) override {
    log.push_back("install");
    presence = c.presence.get();
  }
  ScreenRect frame() const override { return frame_; }
  void setFrame(const ScreenRect& f) override {
    frame_ = f;
    log.push_back("frame");
  }
  void setInteractiveRect(const ScreenRect& r) override { area = r; }
  void releaseModel() override { log.push_back("release"); }
  void setIgnoresMouse(bool ignores) override { ignoresMouse = ignores; }
  void orderFront() override { log.push_back("front"); }
  void close() override {
    ++closes;
    log.push_back("close");
  }
  std::vector<std::string>& log;
  ScreenRect frame_;
  ScreenRect area;
  NotchPillPresence* presence = nullptr;
  bool ignoresMouse = false;
  int closes = 0;
};

class NotchPillControllerTest : public ::testing::Test {
protected:
  void SetUp() override {
    screens_.setScreens({ScriptedScreens::make(0, 0, 1920, 1080, 32, 1)});
    notifications_.addObserver(NotchPillController::visibilityChangedNotification,
                               [this](const Notification& n) {
                                 EXPECT_TRUE(n.object.is_null());
                                 visibility_.push_back(NotchPillController::isVisible());
                               });
    pill_ = std::make_unique<NotchPillController>(NotchPillController::Environment{
        screens_, clock_, clock_, notifications_, [this](const ScreenRect& frame) {
          panels_.push_back(std::make_shared<RecordedPanel>(log_, frame));
          return panels_.back();
        }});
  }
  void TearDown() override {
    pill_.reset();
    clock_.runPending();
    EXPECT_FALSE(NotchPillController::isVisible());
  }

  void show() {
    ASSERT_TRUE(pill_->show(screens_.screens()[0], model_));
    clock_.runPending();
  }
  void pointAt(double x, double y) { screens_.setPointer({x, y}); }
  void tick() { clock_.advanceSeconds(1.0 / 30); }
  RecordedPanel& panel() { return *panels_.back(); }
  bool expanded() { return pill_->presence()->isExpanded(); }

  ManualClock clock_;
  ScriptedScreens screens_;
  NotificationCenter notifications_{clock_};
  FloatingPanelViewModel model_;
  std::vector<std::string> log_;
  std::vector<std::shared_ptr<RecordedPanel>> panels_;
  std::vector<bool> visibility_;
  std::unique_ptr<NotchPillController> pill_;
};

// The collapsed pill of the 1920 x 1080 screen: (101.5, 124, 329, 32) in a panel at (694, 924).
constexpr double pillX = 694 + 266, pillY = 924 + 140;

TEST_F(NotchPillControllerTest, ShowBuildsFrontsAnnouncesAndPresentsOnTheNextTurn) {
  ASSERT_TRUE(pill_->show(screens_.screens()[0], model_));
  EXPECT_EQ(log_, (std::vector<std::string>{"install", "front"}));
  EXPECT_EQ(panel().frame(), (ScreenRect{694, 924, 464, 156}));
  EXPECT_EQ(panel().area, (ScreenRect{101.5, 124, 329, 32}));
  EXPECT_EQ(pill_->displayID(), 1u);
  EXPECT_TRUE(NotchPillController::isVisible());
  EXPECT_FALSE(pill_->presence()->isPresented()); // first drawn hidden
  clock_.runPending();
  EXPECT_TRUE(pill_->presence()->isPresented());
  EXPECT_EQ(visibility_, std::vector<bool>{true});
  EXPECT_EQ(panel().presence, pill_->presence().get());
}

TEST_F(NotchPillControllerTest, AScreenWithoutANotchShowsNothing) {
  EXPECT_FALSE(pill_->show(ScriptedScreens::make(0, 0, 1920, 1080, 0, 2), model_));
  clock_.runPending();
  EXPECT_TRUE(panels_.empty());
  EXPECT_TRUE(visibility_.empty());
}

TEST_F(NotchPillControllerTest, HoverExpandsAtOnceAndCollapsesAfterTheGrace) {
  show();
  pointAt(pillX, pillY);
  tick();
  EXPECT_TRUE(expanded());
  EXPECT_EQ(panel().area, (ScreenRect{9.5, 44, 445, 112}));
  pointAt(10, 10);
  tick(); // 33 ms away: stays
  tick(); // 67 ms
  EXPECT_TRUE(expanded());
  tick(); // 100 ms: past the 0.09 s grace
  EXPECT_FALSE(expanded());
  EXPECT_EQ(panel().area, (ScreenRect{101.5, 124, 329, 32}));
  // Processing expands too; the expanded area is what counts while expanded.
  model_.state = FloatingPanelState::processing;
  pointAt(pillX, pillY);
  tick();
  EXPECT_TRUE(expanded());
  pointAt(694 + 20, 924 + 100); // inside the expanded backdrop, outside the pill
  tick();
  tick();
  tick();
  tick();
  EXPECT_TRUE(expanded());
}

TEST_F(NotchPillControllerTest, NoExpansionBeforePresentedWithACardOrOutsideRecording) {
  ASSERT_TRUE(pill_->show(screens_.screens()[0], model_));
  pointAt(pillX, pillY);
  pill_->hoverTick(); // not yet presented
  EXPECT_FALSE(expanded());
  clock_.runPending();
  struct Case {
    const char* name;
    std::function<void(FloatingPanelViewModel&)> set;
  };
  const Case cases[] = {
      {"done", [](auto& m) { m.state = FloatingPanelState::done; }},
      {"reviewing", [](auto& m) { m.state = FloatingPanelState::reviewing; }},
      {"style card", [](auto& m) { m.styleQuestion = ""; }},
      {"draft card", [](auto& m) { m.draft = "Hi"; }},
      {"writing", [](auto& m) { m.isDrafting = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FloatingPanelViewModel m;
    c.set(m);
    pill_->hide(false);
    ASSERT_TRUE(pill_->show(screens_.screens()[0], m));
    clock_.runPending();
    pill_->hoverTick();
    EXPECT_FALSE(expanded());
    pill_->hide(false);
  }
}

TEST_F(NotchPillControllerTest, ACardClearsTheExpansionAtOnce) {
  show();
  pointAt(pillX, pillY);
  tick();
  ASSERT_TRUE(expanded());
  model_.styleQuestion = "Which style?";
  clock_.runPending(); // the change lands on the next turn
  EXPECT_FALSE(expanded());
  EXPECT_EQ(panel().area, (ScreenRect{76, 48, 380, 108}));
  // Pointer still there: a card never expands, and nothing waits for the grace.
  tick();
  EXPECT_FALSE(expanded());
  model_.styleQuestion = std::nullopt;
  model_.draft = "Hi";
  clock_.runPending();
  EXPECT_EQ(panel().area, (ScreenRect{76, 0, 380, 156}));
}

TEST_F(NotchPillControllerTest, TheDestinationGrowsTheAreaOnceForEqualRepeats) {
  show();
  const DestinationBadge::Model d{{}, "Editor", {}, "Casual"};
  model_.destination = d;
  EXPECT_EQ(panel().area.width, 329); // on a later turn
  clock_.runPending();
  EXPECT_EQ(panel().area, (ScreenRect{33.5, 124, 397, 32}));
  panel().area = {};
  model_.destination = d; // the same again: no destination change
  clock_.runPending();
  // The model's own change still recomputes the area (same value).
  EXPECT_EQ(panel().area, (ScreenRect{33.5, 124, 397, 32}));
}

TEST_F(NotchPillControllerTest, DisplayChangesKeepMoveOrLoseThePill) {
  show();
  int lost = 0;
  pill_->onNotchLost = [&] { ++lost; };
  // Unchanged notch: nothing.
  screens_.setScreens({ScriptedScreens::make(0, 0, 1920, 1080, 32, 1),
                       ScriptedScreens::make(1920, 0, 1280, 1024, 0, 2)});
  EXPECT_EQ(log_, (std::vector<std::string>{"install", "front"}));
  // Moved (a taller top panel): re-framed and rebuilt, presence kept.
  auto presence = pill_->presence();
  screens_.setScreens({ScriptedScreens::make(0, 0, 1920, 1080, 40, 1)});
  EXPECT_EQ(log_, (std::vector<std::string>{"install", "front", "frame", "install"}));
  EXPECT_EQ(panel().frame(), (ScreenRect{694, 924, 464, 156}));
  EXPECT_EQ(pill_->notchRect().height, 40);
  EXPECT_EQ(pill_->presence(), presence);
  EXPECT_TRUE(presence->isPresented());
  // Lost: closed at once, one notification, the owner told.
  screens_.setScreens({ScriptedScreens::make(0, 0, 1920, 1080, 32, 9)});
  clock_.runPending();
  EXPECT_EQ(panel().closes, 1);
  EXPECT_EQ(log_.back(), "close");
  EXPECT_EQ(log_[log_.size() - 2], "release"); // the content lets go of the take first
  EXPECT_EQ(pill_->panel(), nullptr);
  EXPECT_FALSE(pill_->hasClosingPanel());
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(visibility_, (std::vector<bool>{true, false}));
  // No longer observed.
  screens_.setScreens({});
  EXPECT_EQ(lost, 1);
}

TEST_F(NotchPillControllerTest, AnAnimatedHideFadesForAQuarterSecondAndASecondHidePostsNothing) {
  show();
  pointAt(pillX, pillY);
  tick();
  auto presence = pill_->presence();
  pill_->hide(true);
  clock_.runPending();
  EXPECT_FALSE(presence->isPresented());
  EXPECT_FALSE(presence->isExpanded());
  EXPECT_TRUE(panel().ignoresMouse);
  EXPECT_EQ(panel().closes, 0);
  EXPECT_FALSE(NotchPillController::isVisible());
  clock_.advanceSeconds(0.22);
  EXPECT_EQ(panel().closes, 0);
  clock_.advanceSeconds(0.02);
  EXPECT_EQ(panel().closes, 1);
  EXPECT_FALSE(pill_->hasClosingPanel());
  // A second hide only clears leftovers and posts nothing.
  pill_->hide(true);
  pill_->hide(false);
  clock_.runPending();
  EXPECT_EQ(visibility_, (std::vector<bool>{true, false}));
  EXPECT_EQ(panel().closes, 1);
}

TEST_F(NotchPillControllerTest, AShowDuringTheFadeClosesTheFadingPanelAtOnce) {
  show();
  pill_->hide(true);
  RecordedPanel& fading = panel();
  show();
  EXPECT_EQ(fading.closes, 1);
  EXPECT_FALSE(pill_->hasClosingPanel());
  clock_.advanceSeconds(0.5);
  EXPECT_EQ(fading.closes, 1); // the pending close did nothing
  EXPECT_EQ(panel().closes, 0);
  EXPECT_EQ(visibility_.size(), 3u); // shown, hidden, shown again
  // The hover timer of the first show is gone: one series of ticks only.
  EXPECT_LE(clock_.pendingTimers(), 1u);
}

TEST_F(NotchPillControllerTest, DestroyingTheControllerClosesItsPanelAndLetsAFadeEnd) {
  show();
  pill_->hide(true);
  std::shared_ptr<RecordedPanel> fading = panels_.back();
  show();
  std::shared_ptr<RecordedPanel> shown = panels_.back();
  pill_->hide(true);
  pill_.reset();
  EXPECT_EQ(fading->closes, 1); // closed by the second show
  EXPECT_EQ(shown->closes, 0);  // still fading, held by its close task
  clock_.advanceSeconds(0.23);
  EXPECT_EQ(shown->closes, 1);
}

class NotchCardChoreographyTest : public ::testing::Test {
protected:
  using Phase = NotchTakePhase;
  struct State {
    bool shown, open, content;
    bool operator==(const State&) const = default;
  };
  State state() const {
    return {cards_.shownCard().has_value(), cards_.cardOpen(), cards_.cardContentVisible()};
  }
  ManualClock clock_;
  NotchCardChoreography cards_{clock_, clock_};
  const State closed{false, false, false}, opening{true, false, false}, open{true, true, true},
      closing{true, true, false}, collapsing{true, false, false};
  const Phase style = Phase::of(Phase::Kind::style);
};

TEST_F(NotchCardChoreographyTest, OpensOnTheNextTurnAndClosesInSteps) {
  cards_.handle(style, false);
  EXPECT_EQ(state(), opening);
  clock_.runPending();
  EXPECT_EQ(state(), open);
  EXPECT_LT(cards_.openAmount(clock_.now()), 0.5);
  clock_.advanceSeconds(0.52);
  EXPECT_EQ(cards_.openAmount(clock_.now()), 1);
  cards_.handle(std::nullopt, false);
  EXPECT_EQ(state(), closing);
  clock_.advanceSeconds(0.15);
  EXPECT_EQ(state(), closing);
  clock_.advanceSeconds(0.01);
  EXPECT_EQ(state(), collapsing);
  clock_.advanceSeconds(0.31);
  EXPECT_EQ(state(), collapsing);
  clock_.advanceSeconds(0.01);
  EXPECT_EQ(state(), closed);
  cards_.handle(std::nullopt, false); // nothing shown: nothing to do
  EXPECT_EQ(state(), closed);
}

TEST_F(NotchCardChoreographyTest, ACardReturningWithinTheCloseNeverCollapses) {
  cards_.handle(style, false);
  clock_.runPending();
  cards_.handle(std::nullopt, false);
  clock_.advanceSeconds(0.1);
  cards_.handle(style, false);
  EXPECT_EQ(state(), open); // the content fades back in
  clock_.advanceSeconds(1);
  EXPECT_EQ(state(), open);
  EXPECT_EQ(cards_.cardGeneration(), 3);
}

TEST_F(NotchCardChoreographyTest, SwitchingCardsSwapsInPlaceAndReopensWhileCollapsing) {
  cards_.handle(style, false);
  clock_.runPending();
  cards_.handle(Phase::draft("Hi"), false);
  EXPECT_EQ(state(), open);
  EXPECT_EQ(*cards_.shownCard(), Phase::draft("Hi"));
  // Collapsing, then a card: it opens again and the pending clearing does nothing.
  cards_.handle(std::nullopt, false);
  clock_.advanceSeconds(0.2);
  EXPECT_EQ(state(), collapsing);
  cards_.handle(style, false);
  EXPECT_EQ(state(), opening);
  clock_.advanceSeconds(1);
  EXPECT_EQ(state(), open);
  // A close while opening voids the pending open.
  cards_.handle(std::nullopt, false);
  clock_.advanceSeconds(1);
  ASSERT_EQ(state(), closed);
  cards_.handle(style, false);
  cards_.handle(std::nullopt, false);
  clock_.runPending();
  EXPECT_FALSE(cards_.cardOpen());
  clock_.advanceSeconds(1);
  EXPECT_EQ(state(), closed);
}

TEST_F(NotchCardChoreographyTest, ReduceMotionClosesWithoutThePause) {
  cards_.handle(style, true);
  clock_.runPending();
  clock_.advanceSeconds(0.2);
  EXPECT_EQ(cards_.openAmount(clock_.now()), 1);
  cards_.handle(std::nullopt, true);
  clock_.runPending();
  EXPECT_EQ(state(), collapsing);
  clock_.advanceSeconds(0.19);
  EXPECT_EQ(state(), collapsing);
  clock_.advanceSeconds(0.01);
  EXPECT_EQ(state(), closed);
}

} // namespace
} // namespace orv
