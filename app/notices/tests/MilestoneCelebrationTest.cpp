// Recording milestones: the thresholds and texts, the deferral of a take's highest milestone,
// the per-user journal and the celebration's show, cue and dismissal on a manual clock.
#include "app/notices/DeferredCelebration.h"
#include "app/notices/MilestoneCelebrationController.h"
#include "app/notices/MilestoneJournalEntry.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace orv {
namespace {

using M = RecordingMilestone;

TEST(RecordingMilestone, ThresholdsTitlesAndSavings) {
  const std::pair<double, std::optional<M>> reached[] = {
      {0, std::nullopt}, {59.9, std::nullopt}, {60, M::one},  {179.9, M::one}, {240, M::three},
      {300, M::five},    {599, M::five},       {600, M::ten}, {5000, M::ten},
  };
  for (auto [secondsRecorded, milestone] : reached)
    EXPECT_EQ(Milestones::highestReached(secondsRecorded), milestone) << secondsRecorded;
  const std::tuple<M, const char*, const char*, int> texts[] = {
      {M::one, "1 minute", "About 3 minutes of typing, saved.", 8},
      {M::three, "3 minutes", "About 9 minutes of typing, saved.", 10},
      {M::five, "5 minutes", "About 15 minutes of typing, saved.", 12},
      {M::ten, "10 minutes", "About 31 minutes of typing, saved.", 14},
  };
  for (auto [milestone, title, saved, dots] : texts) {
    EXPECT_EQ(Milestones::title(milestone), title);
    EXPECT_EQ(Milestones::typingSavedText(milestone), saved);
    EXPECT_EQ(Milestones::burstDots(milestone), dots);
  }

  // A take keeps only its highest milestone.
  DeferredCelebration<M, int> deferred;
  deferred.offer(M::one, 1);
  deferred.offer(M::three, 2);
  deferred.offer(M::one, 3);
  deferred.offer(M::three, 4);
  EXPECT_EQ(deferred.take(), (std::pair{M::three, 2}));
  EXPECT_FALSE(deferred.take());
}

class MilestoneCelebrationTest : public ::testing::Test {
protected:
  MilestoneCelebrationTest() {
    std::filesystem::remove_all(folder);
    clock.setWallNow(std::chrono::system_clock::from_time_t(1769774400)); // 2026-01-30 12:00
    settings.set("currentUserId", int64_t(7));
  }
  ~MilestoneCelebrationTest() override { std::filesystem::remove_all(folder); }

  std::unique_ptr<MilestoneCelebrationController> makeController() {
    MilestoneCelebrationController::Environment e;
    e.settings = &settings;
    e.clock = &clock;
    e.main = &clock;
    e.isHeadphoneLikeOutput = [this] { return headphones; };
    e.playCue = [this] { ++cues; };
    e.showPanel = [this](const ScreenRect& r) { frames.push_back(r); };
    e.hidePanel = [this] { ++hides; };
    return std::make_unique<MilestoneCelebrationController>(e);
  }

  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orv-milestones-" + std::to_string(::getpid()));
  SettingsStore settings{folder / "settings.json"};
  ManualClock clock;
  bool headphones = false;
  int cues = 0, hides = 0;
  std::vector<ScreenRect> frames;
  PanelAnchor anchor{700, 100, {0, 40, 1440, 836}};
};

TEST_F(MilestoneCelebrationTest, ANewMilestoneShowsOnceAndTheJournalCountsRepeats) {
  auto controller = makeController();
  controller->celebrate(M::three, anchor);
  EXPECT_EQ(controller->model().milestone, M::three);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].x, 700 - 164);
  EXPECT_EQ(frames[0].y, 122);
  EXPECT_EQ(cues, 0); // not headphone-like: silent
  clock.advanceSeconds(2.64);
  EXPECT_TRUE(controller->isShowing());
  clock.advanceSeconds(0.02);
  EXPECT_FALSE(controller->isShowing());
  EXPECT_EQ(hides, 1);

  // Only three entered the journal; one is still new, on headphones with its cue.
  headphones = true;
  controller->celebrate(M::one, anchor);
  EXPECT_EQ(cues, 1);
  clock.advanceSeconds(1);
  controller->celebrate(M::three, anchor); // seen: counted, not shown
  EXPECT_EQ(frames.size(), 2u);
  const auto journal = loadMilestoneJournal(settings, 7);
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0].milestoneSeconds, 180);
  EXPECT_EQ(journal[0].count, 2);
  EXPECT_EQ(journal[0].firstAchievedAt, 1769774400.0 - 978307200.0);
  EXPECT_EQ(journal[1].milestoneSeconds, 60);
  // The one celebration on screen is dismissed 2.65 s after its start.
  clock.advanceSeconds(1.66);
  EXPECT_FALSE(controller->isShowing());
}

TEST_F(MilestoneCelebrationTest, JournalsBelongToTheirUsers) {
  auto controller = makeController();
  controller->celebrate(M::ten, anchor);
  settings.set("currentUserId", int64_t(8));
  EXPECT_FALSE(hasAchievedMilestone(settings, M::ten));
  controller->celebrate(M::ten, anchor);
  EXPECT_EQ(frames.size(), 2u);
  EXPECT_EQ(loadMilestoneJournal(settings, 7).size(), 1u);
  EXPECT_EQ(loadMilestoneJournal(settings, 8).size(), 1u);

  // Without a user nothing is written and every milestone is new.
  settings.remove("currentUserId");
  controller->celebrate(M::ten, anchor);
  controller->celebrate(M::ten, anchor);
  EXPECT_EQ(frames.size(), 4u);
  EXPECT_FALSE(hasAchievedMilestone(settings, M::ten));

  // Data that does not decode counts as empty and is replaced.
  settings.set("currentUserId", int64_t(9));
  const std::string junk = R"([{"milestoneSeconds": 60}])";
  settings.set("milestoneJournal_9",
               SettingsStore::Bytes{std::vector<uint8_t>(junk.begin(), junk.end())});
  controller->celebrate(M::one, anchor);
  EXPECT_EQ(frames.size(), 5u);
  const auto replaced = loadMilestoneJournal(settings, 9);
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(replaced[0].count, 1);
}

TEST_F(MilestoneCelebrationTest, ThePanelStaysOnTheAnchorsScreen) {
  const ScreenRect screen{0, 40, 1440, 836};
  const std::tuple<double, double, double, double> cases[] = {
      {700, 100, 536, 122},   // centred, 22 above the panel's bottom
      {50, 100, 0, 122},      // kept off the left edge
      {1430, 100, 1112, 122}, // and the right
      {700, 860, 536, 758},   // and below the top
      {700, -30, 536, 40},    // and above the bottom
  };
  for (auto [x, y, left, bottom] : cases) {
    const ScreenRect f = MilestoneCelebrationController::panelFrame({x, y, screen});
    EXPECT_EQ(f.x, left) << x << "," << y;
    EXPECT_EQ(f.y, bottom) << x << "," << y;
    EXPECT_EQ(f.width, 328);
    EXPECT_EQ(f.height, 118);
  }
}

} // namespace
} // namespace orv
