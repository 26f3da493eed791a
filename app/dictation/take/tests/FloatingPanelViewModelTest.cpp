/*
 * Exercises the floating panel's view model on its own, with no view attached: starting values,
 * the raw strings of its states, the fallbacks for an index or id that fits no action, and the
 * announcements its fields make. Each test builds a fresh model, writes its fields directly or
 * through showActions and clearActions, and reads the result through get() or the derived queries.
 * The last test listens to the signals, so it fixes the order of the writes inside those two
 * methods as well as their values.
 */
#include "app/dictation/take/FloatingPanelViewModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

// Only the title is set, so id() equals the string passed in and a test can look an action up as
// "a" or "b".
MeetingAction action(const std::string& id) {
  MeetingAction a;
  a.title = id; // the identity is the title followed by the quote
  return a;
}

TEST(FloatingPanelViewModelTest, AFreshModelHoldsTheInitialValues) {
  FloatingPanelViewModel model;
  EXPECT_EQ(model.state.get(), FloatingPanelState::recording);
  EXPECT_EQ(model.mode.get(), FloatingPanelMode::standard);
  EXPECT_TRUE(model.actionSucceeded);
  EXPECT_EQ(model.finalTranscript.get(), "");
  EXPECT_FALSE(model.isExpanded || model.isDrafting || model.isFindingActions ||
               model.actionIsProvisional);
  EXPECT_FALSE(model.target.get() || model.destination.get() || model.matchAppLabel.get() ||
               model.draft.get() || model.styleQuestion.get() || model.styleQuestionSource.get() ||
               model.suggestedPocket.get() || model.draftCountdownStartedAt.get() ||
               model.pastedLabel.get() || model.expandedActionID.get() ||
               model.actionOutcome.get());
  EXPECT_TRUE(model.styleChoices.get().empty());
  EXPECT_TRUE(model.pendingActions.get().empty());
  EXPECT_EQ(model.highlightedIndex.get(), 0);
  EXPECT_EQ(model.focusedActionIndex.get(), 0);
}

TEST(FloatingPanelViewModelTest, RawValuesMatchExactly) {
  struct Case {
    std::string raw;
    std::optional<FloatingPanelState> state;
  };
  // Matching is exact, case included: "Recording" and "nospeech" differ from a real name only in
  // case and still give nullopt, as does the empty string.
  for (const Case& c : std::vector<Case>{{"recording", FloatingPanelState::recording},
                                         {"noSpeech", FloatingPanelState::noSpeech},
                                         {"cancelled", FloatingPanelState::cancelled},
                                         {"Recording", std::nullopt},
                                         {"nospeech", std::nullopt},
                                         {"", std::nullopt}}) {
    EXPECT_EQ(fromRawValue<FloatingPanelState>(c.raw), c.state) << c.raw;
    if (c.state) {
      EXPECT_EQ(rawValue(*c.state), c.raw);
    }
  }
}

TEST(FloatingPanelViewModelTest, FocusedAndExpandedActionsFallBackAsTheViewsNeed) {
  FloatingPanelViewModel model;
  EXPECT_EQ(model.focusedAction(), std::nullopt);
  model.showActions({action("a"), action("b")}, false);
  struct Case {
    int index;
    std::string focused;
    int clamped;
  };
  // With two actions the valid indices are 0 and 1. An index outside that range goes to the first
  // action, not to the nearest one: 5 gives 0 and "a", where ordinary clamping would give 1 and
  // "b".
  for (const Case& c : std::vector<Case>{{1, "b", 1}, {5, "a", 0}, {-1, "a", 0}, {2, "a", 0}}) {
    model.focusedActionIndex = c.index;
    EXPECT_EQ(model.focusedAction()->id(), c.focused) << c.index;
    EXPECT_EQ(model.clampedFocusedIndex(), c.clamped) << c.index;
  }
  model.expandedActionID = std::string("b");
  EXPECT_EQ(model.expandedAction()->id(), "b");
  // An unknown id gives nothing at all; unlike the focus, the expanded action does not fall back
  // to the first one.
  model.expandedActionID = std::string("zzz");
  EXPECT_EQ(model.expandedAction(), std::nullopt);
}

TEST(FloatingPanelViewModelTest, AnOutcomeHidesPendingActionsButKeepsTheArea) {
  FloatingPanelViewModel model;
  EXPECT_FALSE(model.hasActionContent());
  model.isFindingActions = true;
  EXPECT_TRUE(model.hasActionContent());
  model.isFindingActions = false;
  model.showActions({action("a")}, true);
  EXPECT_TRUE(model.hasPendingActions());
  model.actionOutcome = std::string("That did not work.");
  EXPECT_FALSE(model.hasPendingActions());
  EXPECT_TRUE(model.hasActionContent());

  // Clearing drops the list and the provisional mark but leaves the outcome message in place.
  model.clearActions();
  EXPECT_EQ(model.actionOutcome.get(), "That did not work.");
  EXPECT_TRUE(model.pendingActions.get().empty());
  EXPECT_FALSE(model.actionIsProvisional);
}

TEST(FloatingPanelViewModelTest, EveryWriteIsAnnouncedInWriteOrder) {
  FloatingPanelViewModel model;
  std::vector<std::string> seen;
  int willChange = 0;
  model.objectWillChange.connect([&] { ++willChange; });
  model.pendingActions.changed.connect([&](auto&) { seen.push_back("pendingActions"); });
  model.expandedActionID.changed.connect([&](auto&) { seen.push_back("expandedActionID"); });
  model.focusedActionIndex.changed.connect([&](auto&) { seen.push_back("focusedActionIndex"); });
  model.actionIsProvisional.changed.connect([&](bool v) {
    seen.push_back(std::string("actionIsProvisional=") + (v ? "true" : "false"));
  });
  model.showActions({action("a")}, true);
  model.clearActions();
  EXPECT_EQ(seen, (std::vector<std::string>{"pendingActions", "expandedActionID",
                                            "focusedActionIndex", "actionIsProvisional=true",
                                            "pendingActions", "expandedActionID",
                                            "focusedActionIndex", "actionIsProvisional=false"}));
  // Two calls with four field writes each make 8, so one more announced write in either method
  // would break this count.
  EXPECT_EQ(willChange, 8);

  // An equal value is announced as well.
  int states = 0;
  model.state.changed.connect([&](FloatingPanelState) { ++states; });
  model.state = FloatingPanelState::recording;
  EXPECT_EQ(states, 1);
}

} // namespace
} // namespace orv
