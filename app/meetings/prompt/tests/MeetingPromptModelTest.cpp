// The prompt's model, message buttons, the level bars' and pulse dot's numbers, the notch
// views' words and the analysis steps' rule.
#include "app/meetings/prompt/MeetingPromptModel.h"
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/capture/MeetingAudioLevels.h"
#include "app/meetings/panel/MeetingAnalysisSteps.h"
#include "app/meetings/prompt/MeetingMessageButton.h"
#include "app/meetings/prompt/MeetingNotchContent.h"
#include "app/meetings/prompt/MeetingNotchMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orv {
namespace {

using Mode = MeetingPromptModel::Mode;

// The expanded height is the notch height plus a body that depends on the mode. Starting has a
// 64-point body, so the default 32-point band gives 96, and the 37-point band of the next test
// gives 101.
TEST(MeetingPromptModel, StartsInStartingWithTheDefaultNotch) {
  MeetingPromptModel model;
  EXPECT_TRUE(model.mode.is(Mode::Kind::starting));
  EXPECT_FALSE(model.finish);
  EXPECT_FALSE(model.isExpanded);
  EXPECT_EQ(model.notchWidth, 0);
  EXPECT_EQ(model.notchHeight, 32);
  EXPECT_EQ(model.expandedHeight(), 96);
}

TEST(MeetingPromptModel, ExpandedHeightByModeWithAndWithoutALiveModel) {
  struct HeightCase {
    Mode mode;
    double without, with;
  };
  // With the 37-point band taken off, the bodies are 120 for a prompt, 128 for a recording, 132
  // for a message, 64 for starting and 80 for processing. A live model adds 120 to a message and
  // 116 to processing and leaves the other three as they were.
  const HeightCase cases[] = {
      {Mode::prompt("Google Meet"), 157, 157},
      {Mode::recording(WallTime{}), 165, 165},
      {Mode::message("Saved", "", std::nullopt), 169, 289},
      {Mode::starting(), 101, 101},
      {Mode::processing(), 117, 233},
  };
  for (const auto& c : cases) {
    // A fresh model for each case, so the live model set at the end of one case can't raise the
    // first height of the next.
    MeetingPromptModel model;
    model.notchHeight = 37;
    model.mode = c.mode;
    EXPECT_EQ(model.expandedHeight(), c.without) << int(c.mode.kind);
    // The live model arrives after the mode is set and the height was read once, so the height has
    // to be worked out at the time of the call and not kept from the mode change.
    model.liveModel = std::make_shared<MeetingLiveModel>();
    EXPECT_EQ(model.expandedHeight(), c.with) << int(c.mode.kind);
  }
}

TEST(MeetingMessageButtons, DismissAlwaysAndTheActionOnlyWithATitle) {
  int dismissed = 0, acted = 0;
  // Without a title the action callback is still passed in, but no button carries it: the list is
  // the space and Dismiss.
  auto without = messageButtons([&] { ++dismissed; }, [&] { ++acted; }, std::nullopt);
  ASSERT_EQ(without.size(), 2u);
  EXPECT_EQ(without[0].kind, MeetingMessageButton::Kind::flexibleSpace);
  EXPECT_EQ(without[1].label, "Dismiss");
  EXPECT_EQ(
      MeetingMessageButton::forShortcut(without, MeetingMessageButton::Shortcut::defaultAction),
      nullptr)
      << "Return does nothing without an action";
  // forShortcut returns a null pointer when no button has the shortcut, as Return showed just
  // above. Cancel can be called through directly because Dismiss is in the list with or without an
  // action.
  MeetingMessageButton::forShortcut(without, MeetingMessageButton::Shortcut::cancel)->action();
  EXPECT_EQ(dismissed, 1);

  // The title is shown as given, not looked up.
  auto with = messageButtons([&] { ++dismissed; }, [&] { ++acted; }, "Open Settings.general");
  // The action button comes after the space and Dismiss, so its presence doesn't move the first
  // two indexes.
  ASSERT_EQ(with.size(), 3u);
  EXPECT_EQ(with[2].label, "Open Settings.general");
  EXPECT_TRUE(with[2].tintedAccent);
  EXPECT_FALSE(with[1].tintedAccent);
  MeetingMessageButton::forShortcut(with, MeetingMessageButton::Shortcut::defaultAction)->action();
  MeetingMessageButton::forShortcut(with, MeetingMessageButton::Shortcut::cancel)->action();
  // The counters run across both lists: Dismiss was pressed once in each, the action once in the
  // second.
  EXPECT_EQ(acted, 1);
  EXPECT_EQ(dismissed, 2);
}

class MeetingLevelBars : public ::testing::Test {
protected:
  // The meters are static and outlive a test, so a level left by one test would raise the bars of
  // the next.
  void TearDown() override { MeetingAudioLevels::reset(); }
  static double height(int i, double level, double t, bool reduce) {
    return MeetingNotchMotion::barHeightAt(i, level, t, reduce);
  }
};

TEST_F(MeetingLevelBars, SilentMetersGiveFiveMinimumBarsWhateverTheWobble) {
  MeetingAudioLevels::reset();
  // The arguments are whether to simulate, the animation time, and the time at which the meters
  // are read. With reset meters the level is exactly 0, whatever the other two are.
  const double level = MeetingNotchMotion::level(false, 123.4, 50);
  EXPECT_EQ(level, 0);
  // 2.52 is 14 × 0.18, the height of a bar at level 0. The wobble can't show there, so different
  // times give equal bars.
  for (double t : {0.0, 0.3, 17.9})
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(height(i, level, t, false), 2.52, 1e-9);
}

TEST_F(MeetingLevelBars, FullLevelReachesTheTopOnlyOnTheMiddleBar) {
  // A meter holds a level and the time it was measured. Read at that same time 10 it has not
  // decayed and gives 1. Read ln 2 / 4 ≈ 0.173 s later it gives 0.5, which fits a decay of e^(−4
  // dt).
  MeetingAudioLevels::microphone = {1, 10};
  const double level = MeetingNotchMotion::level(false, 0, 10); // just after the buffer
  EXPECT_FLOAT_EQ(level, 1);
  // A moment where the middle bar's wobble is 1: 13.6 t + 3.8 = π/2 + 2π.
  const double t = (2.5 * std::numbers::pi - 3.8) / 13.6;
  // The phase is 2.5π here, where the sine is 1. The extra full turn keeps t positive (about
  // 0.298), as π/2 − 3.8 would be below zero.
  EXPECT_NEAR(height(2, level, t, false), 14, 1e-9);
  EXPECT_LT(height(0, level, t, false), 14);
  EXPECT_LT(height(4, level, t, false), 14);
  // Half-life of the meter is about 0.17 s.
  EXPECT_NEAR(MeetingNotchMotion::level(false, 0, 10 + std::log(2.0) / 4), 0.5, 1e-6);
}

TEST_F(MeetingLevelBars, ReduceMotionKeepsTheWeightsProportions) {
  // With reduced motion the time drops out and the weight alone shapes the bar: at level 1, a
  // weight of 1 would give the full 14 and a weight of 0 the minimum of 2.52.
  for (double t : {0.0, 1.1, 2.9}) {
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(height(i, 1, t, true),
                  14 * (0.18 + 0.82 * MeetingNotchMotion::barWeights[std::size_t(i)]), 1e-9);
  }
  EXPECT_EQ(MeetingNotchMotion::reducedRedrawInterval, 0.25);
  // The index never leaves the weights table.
  EXPECT_EQ(height(7, 1, 0, true), height(4, 1, 0, true));
  // An index outside 0 to 4 is clamped to the nearest end, so 7 reads as bar 4 and −1 as bar 0,
  // and the lookup stays inside the five weights.
  EXPECT_EQ(height(-1, 1, 0, true), height(0, 1, 0, true));
}

TEST_F(MeetingLevelBars, SimulatedLevelPausesWhileTheSlowSineIsLow) {
  // sin(0.9 t) = −1 at t = 3π/1.8.
  const double pause = 3 * std::numbers::pi / 1.8;
  // Here 0.9 t is 3π/2 and the slow sine is at its lowest, well under the −0.3 at which the
  // simulated speech pauses.
  EXPECT_EQ(MeetingNotchMotion::level(true, pause, 0), 0);
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(height(i, MeetingNotchMotion::level(true, pause, 0), pause, false), 2.52, 1e-9);
  // The slow sine repeats after 2π / 0.9 ≈ 6.98 s, so a sweep of 7 s covers a whole cycle and
  // reaches both the pause and the speaking part.
  for (double t = 0; t < 7; t += 0.05) {
    const double l = MeetingNotchMotion::simulatedLevel(t);
    // The level jumps at the threshold and does not ramp: it is 0 up to and including −0.3, and
    // between 0.45 and 0.85 above it.
    if (std::sin(0.9 * t) <= -0.3)
      EXPECT_EQ(l, 0) << t;
    else
      EXPECT_TRUE(l >= 0.45 && l <= 0.85) << t;
  }
  // The simulated level ignores the meters; the real one ignores the time.
  MeetingAudioLevels::system = {1, 5};
  // The system meter is full at its own reading time 5, yet the simulated level stays 0. The real
  // level is 1 with the microphone meter silent, so one loud meter is enough.
  EXPECT_EQ(MeetingNotchMotion::level(true, pause, 5), 0);
  EXPECT_FLOAT_EQ(MeetingNotchMotion::level(false, pause, 5), 1);
}

TEST_F(MeetingLevelBars, ReferenceSecondsCountFrom2001) {
  // 978307200 seconds lie between the start of 1970 and the start of 2001 in UTC, so this moment
  // must map to 0 and later ones to the seconds since.
  const WallTime start2001{std::chrono::seconds(978307200)};
  EXPECT_EQ(MeetingNotchMotion::referenceSeconds(start2001), 0);
  EXPECT_EQ(MeetingNotchMotion::referenceSeconds(start2001 + std::chrono::seconds(90)), 90);
}

TEST(MeetingPulseDot, PulsesBetweenHalfAndFullUnlessStill) {
  // The opacity swings by 0.28 around 0.72 with a period of 2.6 s: the middle at 0, 1.0 after a
  // quarter period (0.65 s) and 0.44 after three quarters (1.95 s).
  EXPECT_NEAR(MeetingNotchMotion::pulseOpacity(0, false), 0.72, 1e-9);
  EXPECT_NEAR(MeetingNotchMotion::pulseOpacity(2.6 / 4, false), 1.0, 1e-9);
  EXPECT_NEAR(MeetingNotchMotion::pulseOpacity(3 * 2.6 / 4, false), 0.44, 1e-9);
  for (double t : {0.0, 0.65, 1.95})
    EXPECT_EQ(MeetingNotchMotion::pulseOpacity(t, true), 1); // reduce motion or --ui-snapshot
}

// The notch views' words.
class MeetingNotchWords : public ::testing::Test {
protected:
  MeetingPromptModel model;
  std::shared_ptr<MeetingLiveModel> live = std::make_shared<MeetingLiveModel>();
  // The band is worked out again from the model on each call, so a test can change the model and
  // ask again. The default time will do except for a recording, whose text is the time since its
  // start.
  MeetingNotchContent::Band band(WallTime now = {}) {
    return MeetingNotchContent::band(model, now);
  }
};

TEST_F(MeetingNotchWords, BandWingsByMode) {
  using C = MeetingNotchContent;
  model.mode = Mode::prompt("Weekly sync in Chrome");
  EXPECT_EQ(band().leading, C::Leading::siteIcon);
  EXPECT_EQ(band().trailing, C::Trailing::recordPrompt);
  EXPECT_EQ(band().text, "Record?");
  // A start away from zero shows that the text is a difference. 65 s reads 1:05, and 3725 s = 3600
  // + 120 + 5 reads 1:02:05, with minutes padded once there is an hour in front.
  const WallTime start{std::chrono::hours(1000)};
  model.mode = Mode::recording(start);
  EXPECT_EQ(band(start + std::chrono::seconds(65)).text, "1:05");
  EXPECT_EQ(band(start + std::chrono::seconds(3725)).text, "1:02:05");
  EXPECT_EQ(band().leading, C::Leading::levelBars);
  for (const char* title : {"Meeting saved", "Preview complete"}) {
    model.mode = Mode::message(title, "detail", std::nullopt);
    EXPECT_EQ(band().leading, C::Leading::savedGlyph);
    EXPECT_EQ(band().text, "Done");
  }
  // A meeting that could not start never reads as done: a warning and its reason.
  model.mode = Mode::refusal("Meeting recording is not available", "why");
  EXPECT_EQ(band().leading, C::Leading::refusedGlyph);
  EXPECT_EQ(band().text, "Not started");
  EXPECT_EQ(C::body(model).title, "Meeting recording is not available");
  EXPECT_EQ(C::body(model).detail, std::optional<std::string>("why"));
  EXPECT_EQ(C::accessibilityLabel(model),
            "Meeting not started: Meeting recording is not available");
  // Nor does one that ended without a note: what happened and where the audio is.
  model.mode = Mode::withoutNote("Nothing was heard", "The audio is kept in the folder.");
  // A refusal and a meeting without a note share the glyph, so the band word and the start of the
  // accessibility label are what tell them apart.
  EXPECT_EQ(band().leading, C::Leading::refusedGlyph);
  EXPECT_EQ(band().text, "No note");
  EXPECT_EQ(C::body(model).detail, std::optional<std::string>("The audio is kept in the folder."));
  EXPECT_EQ(C::accessibilityLabel(model), "Meeting ended without a note: Nothing was heard");
  model.mode = Mode::starting();
  // Starting borrows the saving glyph and differs from processing by its word.
  EXPECT_EQ(band().leading, C::Leading::savingGlyph);
  EXPECT_EQ(band().text, "Starting");
}

TEST_F(MeetingNotchWords, StepCounterSavingThenNextStepNeverPastFive) {
  model.mode = Mode::processing();
  // Without a live model there is no progress to count, so the band shows a plain word and the
  // body a sentence in place of the steps.
  EXPECT_EQ(band().text, "Saving");
  EXPECT_EQ(MeetingNotchContent::body(model).detail,
            std::optional<std::string>("Your recording is being turned into notes."));
  EXPECT_FALSE(MeetingNotchContent::body(model).showsSteps);
  model.liveModel = live;
  live->phase.set(MeetingSessionPhase::finalising);
  const std::pair<double, const char*> counts[] = {
      {0, "1 of 5"}, {0.3, "2 of 5"}, {0.99, "5 of 5"}, {1.0, "5 of 5"}};
  // The number is the step being worked on, one more than the steps done. 0.3 has one done and
  // reads 2, 0.99 has four done and reads 5, and 1.0 would read 6 without the cap at 5.
  for (const auto& [progress, text] : counts) {
    live->finalisingProgress.set(progress);
    EXPECT_EQ(band().text, text) << progress;
  }
  // The list of steps takes the place of the sentence, so the detail is absent and not just empty.
  EXPECT_TRUE(MeetingNotchContent::body(model).showsSteps);
  EXPECT_FALSE(MeetingNotchContent::body(model).detail);
}

TEST_F(MeetingNotchWords, PreviewWordingAndAccessibilityLabels) {
  model.mode = Mode::prompt("Weekly sync in Chrome");
  EXPECT_EQ(MeetingNotchContent::body(model).detail,
            std::optional<std::string>("Weekly sync in Chrome"));
  EXPECT_EQ(
      MeetingNotchContent::accessibilityLabel(model),
      "Meeting found. Hover over the top centre of the screen to choose whether to record it.");
  // In a preview the notice replaces the call's name in the body, while the prompt's spoken label
  // stays the same. Once recording, both the header and the label say that it is a preview.
  model.isPreview = true;
  EXPECT_EQ(MeetingNotchContent::body(model).detail,
            std::optional<std::string>("Preview only. No audio will be recorded."));
  EXPECT_EQ(MeetingNotchContent::body(model).detailLines, 2);
  EXPECT_EQ(
      MeetingNotchContent::accessibilityLabel(model),
      "Meeting found. Hover over the top centre of the screen to choose whether to record it.");
  model.mode = Mode::recording(WallTime{});
  EXPECT_EQ(MeetingNotchContent::recordingHeader(model), "Recording preview");
  EXPECT_EQ(MeetingNotchContent::accessibilityLabel(model),
            "Meeting recording preview, no audio recorded");
  model.isPreview = false;
  EXPECT_EQ(MeetingNotchContent::recordingHeader(model), "Recording meeting");
  EXPECT_EQ(MeetingNotchContent::accessibilityLabel(model),
            "Orvindle meeting, at the top centre of the screen");
}

TEST_F(MeetingNotchWords, BodiesAndColumns) {
  model.mode = Mode::starting();
  EXPECT_EQ(MeetingNotchContent::body(model).title, "Starting meeting recording");
  EXPECT_EQ(*MeetingNotchContent::body(model).detail,
            "Getting your microphone and the call audio ready.");
  model.mode = Mode::message("Meeting saved", "Open it from your notes.", "Open");
  EXPECT_EQ(MeetingNotchContent::body(model).title, "Meeting saved");
  EXPECT_EQ(MeetingNotchContent::body(model).detailLines, 3);
  EXPECT_FALSE(MeetingNotchContent::body(model).showsSteps);
  // The message is unchanged here. Adding the live model alone turns the steps on, which is also
  // why a message is taller with one.
  model.liveModel = live;
  EXPECT_TRUE(MeetingNotchContent::body(model).showsSteps);
  // An empty transcript gets a placeholder so the line is never blank; other text passes through
  // as it is.
  EXPECT_EQ(MeetingNotchContent::heard(""), "Listening\u2026");
  EXPECT_EQ(MeetingNotchContent::heard("so the launch"), "so the launch");
  model.notchWidth = 0;
  // Without a notch the band is just its two wings of 72 points.
  EXPECT_EQ(MeetingNotchContent::bandWidth(model), 144);
}

using Steps = MeetingAnalysisSteps;
using State = MeetingAnalysisSteps::StepState;

// Reduces the steps to their states, so that a whole row can be compared at once without the
// titles.
std::vector<State> analysisStates(MeetingSessionPhase phase, MeetingBackendStatus status,
                                  double progress) {
  std::vector<State> out;
  for (const auto& s : Steps::steps(phase, status, progress))
    out.push_back(s.state);
  return out;
}

TEST(MeetingAnalysisSteps, FinalisingFollowsTheProgressThresholds) {
  using enum MeetingAnalysisSteps::StepState;
  struct ProgressCase {
    double progress;
    std::vector<State> states;
    int done;
  };
  // Finished steps come first, then one active step, then the pending ones. Even at 0.99 the last
  // step is still active; it takes exactly 1.0 to finish all five.
  const ProgressCase cases[] = {
      {0, {active, pending, pending, pending, pending}, 0},
      {0.3, {done, active, pending, pending, pending}, 1},
      {0.69, {done, done, done, active, pending}, 3},
      {0.99, {done, done, done, done, active}, 4},
      {1.0, {done, done, done, done, done}, 5},
  };
  for (const auto& c : cases) {
    // Offline changes nothing while finalising.
    for (auto status : {MeetingBackendStatus::live, MeetingBackendStatus::offline}) {
      EXPECT_EQ(analysisStates(MeetingSessionPhase::finalising, status, c.progress), c.states)
          << c.progress;
      EXPECT_EQ(Steps::completedStepCount(MeetingSessionPhase::finalising, status, c.progress),
                c.done);
    }
  }
  const auto steps = Steps::steps(MeetingSessionPhase::finalising, MeetingBackendStatus::live, 0.3);
  EXPECT_EQ(steps[1].title, "Naming who spoke");
  EXPECT_EQ(steps[4].title, "Writing prompts for Claude");
  // Being offline is not enough for the note. No step is skipped while finalising, so there is
  // nothing yet that waits for a connection.
  EXPECT_FALSE(Steps::showsConnectionNote(
      Steps::steps(MeetingSessionPhase::finalising, MeetingBackendStatus::offline, 0.5),
      MeetingBackendStatus::offline));
}

TEST(MeetingAnalysisSteps, AfterTheMeetingOfflineSkipsAllButTheTranscript) {
  using enum MeetingAnalysisSteps::StepState;
  const auto offline =
      Steps::steps(MeetingSessionPhase::awaitingReview, MeetingBackendStatus::offline, 0);
  // A skipped step is settled but doesn't count as completed, so the count is 1 although nothing
  // is pending or active.
  EXPECT_EQ(analysisStates(MeetingSessionPhase::awaitingReview, MeetingBackendStatus::offline, 0),
            (std::vector<State>{done, skipped, skipped, skipped, skipped}));
  EXPECT_EQ(Steps::completedStepCount(MeetingSessionPhase::awaitingReview,
                                      MeetingBackendStatus::offline, 0),
            1);
  EXPECT_TRUE(Steps::showsConnectionNote(offline, MeetingBackendStatus::offline));
  EXPECT_STREQ(Steps::connectionNote, "Your transcript is saved. The rest needs a connection.");
  for (auto phase : {MeetingSessionPhase::awaitingReview, MeetingSessionPhase::running,
                     MeetingSessionPhase::completed})
    for (auto status : {MeetingBackendStatus::live, MeetingBackendStatus::delayed}) {
      // The progress of 0 has no effect in these phases, and a delayed backend counts like a live
      // one: five steps done and no note.
      EXPECT_EQ(Steps::completedStepCount(phase, status, 0), 5);
      EXPECT_FALSE(Steps::showsConnectionNote(Steps::steps(phase, status, 0), status));
    }
  // While recording neither the full progress nor being offline matters: the first step is active
  // and nothing is done or skipped.
  EXPECT_EQ(analysisStates(MeetingSessionPhase::recording, MeetingBackendStatus::offline, 1),
            (std::vector<State>{active, pending, pending, pending, pending}));
}

} // namespace
} // namespace orv
