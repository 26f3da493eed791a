/*
 * Drives the recording panel's view state, its model and its animated values on a manual clock, so
 * delays and progress are checked at exact instants without sleeping. Tests change the model
 * directly, then call the view: hover calls expand or collapse the card, modelChanged and
 * expansionChanged pass on changes made elsewhere, and poll and progressTick stand in for periodic
 * updates. The fixture writes both view callbacks into one trace, which shows their order as well
 * as how often they ran.
 */
#include "app/dictation/take/RecordingPanelViewState.h"
#include "app/dictation/take/AnimatedValue.h"
#include "base/ManualClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

class RecordingPanelViewStateTest : public ::testing::Test {
protected:
  RecordingPanelViewStateTest() : view_(model_, clock_, clock_) {
    view_.onExpandAction = [this](const MeetingAction& a) {
      trace_.push_back("expand:" + a.title);
    };
    view_.onExpansionChanged = [this](bool e) { trace_.push_back(e ? "expanded" : "collapsed"); };
  }
  // The view works on this clock and model, so both are declared before it: members are
  // constructed in declaration order and destroyed in reverse.
  ManualClock clock_;
  FloatingPanelViewModel model_;
  RecordingPanelViewState view_;
  std::vector<std::string> trace_;
};

TEST_F(RecordingPanelViewStateTest, LeavingAndReenteringWithin90MsKeepsTheCardOpen) {
  view_.handleHover(true);
  EXPECT_TRUE(model_.isExpanded);
  view_.handleHover(false); // off the pill...
  clock_.advanceSeconds(0.05);
  view_.handleHover(true); // ...onto the badge
  // Well past the first exit's deadline, so a collapse left pending by that exit would have shown
  // by now. The single trace entry also proves that re-entering an open card reports nothing.
  clock_.advanceSeconds(0.2);
  EXPECT_TRUE(model_.isExpanded);
  EXPECT_EQ(trace_, (std::vector<std::string>{"expanded"}));

  view_.handleHover(false);
  // The two steps bracket the delay: still open 89 ms after the exit, closed at 91 ms.
  clock_.advanceSeconds(0.089);
  EXPECT_TRUE(model_.isExpanded);
  clock_.advanceSeconds(0.002);
  EXPECT_FALSE(model_.isExpanded);
  EXPECT_EQ(trace_, (std::vector<std::string>{"expanded", "collapsed"}));
}

TEST_F(RecordingPanelViewStateTest, TheCollapseRechecksExpansionAndClearsTheOpenAction) {
  model_.showActions(
      {{"Email Sam", MeetingAction::App::gmail}, {"Call Jo", MeetingAction::App::sms}}, false);
  model_.focusedActionIndex = 1;
  view_.handleHover(true);
  // Index 1 picks the second action, and its expand callback runs before the expansion is
  // reported.
  EXPECT_EQ(trace_, (std::vector<std::string>{"expand:Call Jo", "expanded"}));
  // Set by hand because the fixture's expand callback only records the title.
  model_.expandedActionID = model_.pendingActions.get()[1].id();

  view_.handleHover(false);
  clock_.advanceSeconds(0.1);
  EXPECT_FALSE(model_.isExpanded);
  EXPECT_FALSE(model_.expandedActionID.get());

  // Collapsed elsewhere before the delay: no second collapse report.
  trace_.clear();
  view_.handleHover(true);
  view_.handleHover(false);
  model_.isExpanded = false;
  clock_.advanceSeconds(0.1);
  EXPECT_EQ(trace_, (std::vector<std::string>{"expand:Call Jo", "expanded"}));
}

TEST_F(RecordingPanelViewStateTest, AQuickTakeNeverExpandsAndIgnoresLiveTextWhileCollapsed) {
  model_.mode = FloatingPanelMode::quick;
  view_.handleHover(true);
  EXPECT_FALSE(model_.isExpanded);
  EXPECT_TRUE(trace_.empty());
  view_.liveTranscriptChanged("hello");
  EXPECT_EQ(view_.liveTranscript(), "");
  model_.isExpanded = true; // expanded by the controller
  // The text that arrived while collapsed was dropped, so expansion has to hand over the current
  // transcript.
  view_.expansionChanged("hello there");
  EXPECT_EQ(view_.liveTranscript(), "hello there");
  view_.liveTranscriptChanged("hello there you");
  EXPECT_EQ(view_.liveTranscript(), "hello there you");
}

TEST_F(RecordingPanelViewStateTest, LevelAndTimeAreSampledOnlyWhileRecording) {
  // A new model starts in the recording state, so this first sample is taken.
  view_.poll(0.5f, 3.2);
  model_.state = FloatingPanelState::processing;
  view_.poll(0.9f, 4.0);
  EXPECT_EQ(view_.displayedLevel(), 0.5f);
  EXPECT_EQ(view_.displayedTime(), 3.2);
}

TEST_F(RecordingPanelViewStateTest, TheProgressClockRestartsOnEachProcessingOrDraftingStart) {
  clock_.advanceSeconds(5);
  model_.state = FloatingPanelState::processing;
  view_.modelChanged();
  clock_.advanceSeconds(10);
  view_.progressTick();
  // Ten seconds in, the bar rests at 0.92, short of full.
  EXPECT_NEAR(view_.transcribeProgress(), 0.92, 1e-12);

  model_.isDrafting = true;
  view_.modelChanged();
  EXPECT_EQ(view_.transcribeProgress(), 0);
  clock_.advanceSeconds(1);
  view_.progressTick();
  // Sixteen seconds are on the clock, but only one since drafting began. Counting from the
  // processing start would give 11 s and a bar already at 0.92.
  EXPECT_NEAR(view_.transcribeProgress(), 0.7, 0.01);

  model_.state = FloatingPanelState::done;
  model_.isDrafting = false;
  view_.modelChanged();
  EXPECT_TRUE(view_.doneFlash());
  clock_.advanceSeconds(1);
  view_.progressTick(); // not processing: the bar keeps its value
  EXPECT_NEAR(view_.transcribeProgress(), 0.7, 0.01);
  model_.state = FloatingPanelState::processing;
  view_.modelChanged();
  EXPECT_EQ(view_.transcribeProgress(), 0);
  EXPECT_TRUE(view_.doneFlash()); // popped once per take
}

TEST(AnimatedValue, IsAFunctionOfTheClockAndJumpsUnderReduceMotion) {
  ManualClock clock;
  AnimatedValue scale(0.98);
  scale.animate(1.0, TimingCurve::easeOut(0.15), clock.now());
  // The value is computed from the time passed in, so no tick is needed between animate and
  // reading it.
  EXPECT_DOUBLE_EQ(scale.value(clock.now()), 0.98);
  clock.advanceSeconds(0.15);
  EXPECT_DOUBLE_EQ(scale.value(clock.now()), 1.0);
  EXPECT_TRUE(scale.isSettled(clock.now()));

  AnimatedValue bloom(0.9);
  bloom.animate(0, TimingCurve::spring(0.5, 0.65), clock.now(), /*reduceMotion*/ true);
  // Read at the same instant the animation began: reduced motion lands on the target without any
  // time passing.
  EXPECT_EQ(bloom.value(clock.now()), 0);
}

TEST(FloatingPanelViewModel, DerivedFollowUpValues) {
  FloatingPanelViewModel m;
  EXPECT_EQ(m.state.get(), FloatingPanelState::recording);
  EXPECT_TRUE(m.actionSucceeded);
  EXPECT_FALSE(m.focusedAction());
  m.showActions({{"A", MeetingAction::App::gmail}, {"B", MeetingAction::App::slack}}, true);
  EXPECT_TRUE(m.actionIsProvisional);
  // With two actions only 0 and 1 are valid. Anything else falls back to the first action, so 5
  // gives 0 and not the nearer end, 1.
  for (int index : {5, -1, 2}) {
    m.focusedActionIndex = index;
    EXPECT_EQ(m.focusedAction()->title, "A") << index;
    EXPECT_EQ(m.clampedFocusedIndex(), 0) << index;
  }
  // Unlike an index out of range, an unknown ID has no fallback and yields no action.
  m.expandedActionID = "nobody";
  EXPECT_FALSE(m.expandedAction());
  m.expandedActionID = "B";
  EXPECT_EQ(m.expandedAction()->title, "B");
  m.actionOutcome = "That did not work.";
  // An outcome message hides the actions still in the list, yet counts as content itself.
  EXPECT_FALSE(m.hasPendingActions());
  EXPECT_TRUE(m.hasActionContent());
  m.clearActions();
  // Clearing the actions drops the open one but leaves the outcome message to be read.
  EXPECT_EQ(m.actionOutcome.get(), "That did not work.");
  EXPECT_FALSE(m.expandedActionID.get());
  EXPECT_FALSE(fromRawValue<FloatingPanelState>("Recording"));
  EXPECT_EQ(fromRawValue<FloatingPanelState>("noSpeech"), FloatingPanelState::noSpeech);
}

} // namespace
} // namespace orv
