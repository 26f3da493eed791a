/*
 * Follows a dictation take between the notch's pill and the floating panel by recording, in order,
 * what the hand-over asks of its hooks. Scripted screens, focus and pointer decide where begin()
 * puts the take; a model change, a lost notch or release() then moves or ends it. The fixture's
 * tests compare the whole trace, so an extra, missing or misplaced call fails them. The last test
 * needs no screens: it checks the rule for leaving the pill as a function of the model alone.
 */
#include "app/dictation/take/PanelHandOver.h"
#include "platform/screens/ScriptedScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

class PanelHandOverTest : public ::testing::Test {
protected:
  // The screens stand side by side: display 7 from x 0 to 1920 with a top inset of 24, display 8
  // from 1920 to 3200 with none. The pointer starts on the first, so a test that moves nothing
  // begins at the notch.
  void SetUp() override {
    notched_ = ScriptedScreens::make(0, 0, 1920, 1080, 24, 7);
    plain_ = ScriptedScreens::make(1920, 0, 1280, 1024, 0, 8);
    screens_.setScreens({notched_, plain_});
    screens_.setPointer({500, 500});
  }

  // The hooks are filled by position, so their order must match the struct. They capture the
  // fixture; a hand-over local to a test is destroyed before it, so the capture stays valid to the
  // end. The first hook's true means that the pill was shown.
  PanelHandOver::Hooks hooks() {
    return {
        [this](const Screen& s) {
          trace_.push_back("pill:" + std::to_string(*s.displayID));
          return true;
        },
        [this](bool animated) { trace_.push_back(animated ? "hide(animated)" : "hide(now)"); },
        [this](const ScreenRect& r) {
          trace_.push_back("frame:" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)));
        },
        [this](bool ignores) { trace_.push_back(ignores ? "click-through" : "takes-mouse"); },
        [this] { trace_.push_back("fade-in"); },
    };
  }

  ScriptedScreens screens_;
  Screen notched_, plain_;
  FloatingPanelViewModel model_;
  std::vector<std::string> trace_;
};

// The panel gets its frame although the pill shows the take, so a later hand-over needs no new
// one. It is made click-through before the pill appears; otherwise the unused panel could catch
// the mouse.
TEST_F(PanelHandOverTest, ANotchedScreenWithoutASettingShowsThePill) {
  PanelHandOver handOver(screens_, model_, hooks());
  handOver.begin(520, 260, std::nullopt);
  EXPECT_TRUE(handOver.usesNotch());
  EXPECT_EQ(trace_, (std::vector<std::string>{"frame:700,33", "click-through", "pill:7"}));
  // A recording take with a running scan stays in the pill.
  model_.isFindingActions = true;
  model_.changed.notify();
  EXPECT_TRUE(handOver.usesNotch());
}

// A "notch" setting can't bring up a pill on a screen without a notch: the quick panel appears
// there at 1920 + 640 - 68 = 2492. The first trace is read after its hand-over is destroyed, so it
// also shows that ending a panel take this way calls no hook.
TEST_F(PanelHandOverTest, ThePillPlacementAndAScreenWithoutANotchUseThePanel) {
  {
    PanelHandOver handOver(screens_, model_, hooks());
    handOver.begin(520, 260, std::string("pill"));
    EXPECT_FALSE(handOver.usesNotch());
  }
  EXPECT_EQ(trace_, (std::vector<std::string>{"frame:700,33", "fade-in"}));
  trace_.clear();
  screens_.setPointer({2000, 10}); // on the second screen, which has no notch
  PanelHandOver handOver(screens_, model_, hooks());
  handOver.begin(136, 24, std::string("notch"));
  EXPECT_FALSE(handOver.usesNotch());
  EXPECT_EQ(trace_, (std::vector<std::string>{"frame:2492,33", "fade-in"}));
}

// The take goes to the focused window's screen, wherever the pointer is: the floating panel on
// the screen without a notch, the notch's pill on the one that has it.
TEST_F(PanelHandOverTest, TheFocusedWindowsScreenComesBeforeThePointers) {
  // The number is the position in the list given to setScreens, not the display ID.
  screens_.setFocusedScreen(1); // the pointer is on the notched screen
  {
    PanelHandOver handOver(screens_, model_, hooks());
    handOver.begin(520, 260, std::nullopt);
    EXPECT_FALSE(handOver.usesNotch());
  }
  EXPECT_EQ(trace_, (std::vector<std::string>{"frame:2300,33", "fade-in"}));
  trace_.clear();
  screens_.setFocusedScreen(0);
  screens_.setPointer({2000, 10});
  PanelHandOver handOver(screens_, model_, hooks());
  handOver.begin(520, 260, std::nullopt);
  EXPECT_TRUE(handOver.usesNotch());
  EXPECT_EQ(trace_, (std::vector<std::string>{"frame:700,33", "click-through", "pill:7"}));
}

// By the time the hook refuses, the panel is already click-through. That must be undone before the
// fade-in, or the visible panel would ignore the mouse.
TEST_F(PanelHandOverTest, ANotchWithoutAPillShowsTheTakeInAClickablePanel) {
  auto h = hooks();
  h.showPill = [this](const Screen&) {
    trace_.push_back("no-pill");
    return false;
  };
  PanelHandOver handOver(screens_, model_, h);
  handOver.begin(520, 260, std::nullopt);
  EXPECT_FALSE(handOver.usesNotch());
  EXPECT_EQ(trace_, (std::vector<std::string>{"frame:700,33", "click-through", "no-pill",
                                              "takes-mouse", "fade-in"}));
}

// The second notification adds nothing to the trace, because the take has already left the pill.
// No frame call appears either: begin() has placed the panel.
TEST_F(PanelHandOverTest, ReviewOrErrorFadesThePanelInOnce) {
  for (auto state : {FloatingPanelState::reviewing, FloatingPanelState::error}) {
    trace_.clear();
    // A fresh model keeps one round's state out of the next. It is declared before the hand-over
    // that watches it and so outlives it.
    FloatingPanelViewModel model;
    PanelHandOver handOver(screens_, model, hooks());
    handOver.begin(520, 260, std::nullopt);
    trace_.clear();
    model.state = state;
    model.changed.notify();
    model.changed.notify();
    EXPECT_FALSE(handOver.usesNotch());
    EXPECT_EQ(trace_, (std::vector<std::string>{"hide(animated)", "takes-mouse", "fade-in"}));
  }
}

// The pill goes without animation and the frame is set before the panel becomes visible, so it
// fades in on the remaining screen: centre 1920 + 640 = 2560, left edge 2560 - 260 = 2300.
TEST_F(PanelHandOverTest, ALostNotchClosesThePillAtOnceAndReanchorsUnderThePointer) {
  PanelHandOver handOver(screens_, model_, hooks());
  handOver.begin(520, 260, std::nullopt);
  trace_.clear();
  screens_.setScreens({plain_});
  screens_.setPointer({2500, 500});
  handOver.notchLost();
  EXPECT_EQ(trace_,
            (std::vector<std::string>{"hide(now)", "frame:2300,33", "takes-mouse", "fade-in"}));
  ASSERT_TRUE(handOver.anchor());
  EXPECT_EQ(handOver.anchor()->centreX, 2560);
  // It never goes back to the pill, and a second loss does nothing.
  trace_.clear();
  handOver.notchLost();
  EXPECT_TRUE(trace_.empty());
}

// An error would normally bring up the panel, and a lost notch would hide the pill at once; after
// release() neither reaches the hooks.
TEST_F(PanelHandOverTest, AnEndedTakeHidesThePillAnimatedAndStopsWatching) {
  PanelHandOver handOver(screens_, model_, hooks());
  handOver.begin(520, 260, std::nullopt);
  trace_.clear();
  handOver.release();
  model_.state = FloatingPanelState::error;
  model_.changed.notify();
  handOver.notchLost();
  EXPECT_EQ(trace_, (std::vector<std::string>{"hide(animated)"}));
}

// Reviewing and error need the panel whatever else is set. Done needs it for actions or an
// outcome, unless drafting, a draft or a style question holds the take in the pill. A scan needs
// it while processing but not while recording.
TEST(PillNeedsPanel, ByStateDraftsQuestionsAndFollowUps) {
  struct Case {
    const char* name;
    FloatingPanelState state;
    bool drafting, draft, question, actions, outcome, finding;
    bool expected;
  };
  using S = FloatingPanelState;
  // The digits are the flags in the order declared above: drafting, draft, question, actions,
  // outcome, finding.
  const Case cases[] = {
      {"recording", S::recording, 0, 0, 0, 0, 0, 0, false},
      {"reviewing", S::reviewing, 0, 0, 0, 0, 0, 0, true},
      {"error", S::error, 0, 0, 0, 0, 0, 0, true},
      {"reviewing beats a draft", S::reviewing, 0, 1, 0, 0, 0, 0, true},
      {"done with actions", S::done, 0, 0, 0, 1, 0, 0, true},
      {"done with an outcome", S::done, 0, 0, 0, 0, 1, 0, true},
      {"done with actions while drafting", S::done, 1, 0, 0, 1, 0, 0, false},
      {"done with actions and a draft", S::done, 0, 1, 0, 1, 0, 0, false},
      {"done with actions and a question", S::done, 0, 0, 1, 1, 0, 0, false},
      {"scan while recording", S::recording, 0, 0, 0, 0, 0, 1, false},
      {"scan while processing", S::processing, 0, 0, 0, 0, 0, 1, true},
      {"cancelled", S::cancelled, 0, 0, 0, 0, 0, 0, false},
      {"noSpeech", S::noSpeech, 0, 0, 0, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    FloatingPanelViewModel m;
    m.state = c.state;
    m.isDrafting = c.drafting;
    if (c.draft)
      m.draft = "draft";
    if (c.question)
      m.styleQuestion = "";
    if (c.actions)
      m.pendingActions =
          std::vector<MeetingAction>{MeetingAction{"Send notes", MeetingAction::App::gmail}};
    if (c.outcome)
      m.actionOutcome = "Done.";
    m.isFindingActions = c.finding;
    EXPECT_EQ(PanelHandOver::pillNeedsPanel(m), c.expected) << c.name;
  }
  // The setting is matched exactly, case included: "Pill" counts as little as no setting at all.
  EXPECT_FALSE(PanelHandOver::isPillPreferred(std::nullopt));
  EXPECT_FALSE(PanelHandOver::isPillPreferred(std::string("notch")));
  EXPECT_FALSE(PanelHandOver::isPillPreferred(std::string("Pill")));
  EXPECT_TRUE(PanelHandOver::isPillPreferred(std::string("pill")));
}

} // namespace
} // namespace orv
