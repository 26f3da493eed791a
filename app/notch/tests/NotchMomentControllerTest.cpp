// The notch moments on scripted screens and a manual clock: the streak count by local calendar
// day, the show and close timings, the not-you watch around the pill, hover, the teach card's
// import and drops, and the card geometry.
#include <gtest/gtest.h>

#include "app/dictation/testing/DictationTestSupport.h"
#include "app/notch/NotchMomentController.h"
#include "app/notch/NotchMomentMotion.h"
#include "app/notch/NotchPillController.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "platform/screens/ScriptedScreens.h"

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace orv {
namespace {

using MomentKind = NotchMoment::Kind;

// Keeps the last value of each setter instead of drawing a window. orderOut clears only visible,
// so frame, card and tookFocus still hold the last show's values after a close.
struct MomentPanelRecord : NotchMomentController::Panel {
  void setFrame(const ScreenRect& f) override { frame = f; }
  void setCardSize(NotchMoment::Size s) override { card = s; }
  void setAllowsKey(bool a) override { allowsKey = a; }
  void setIgnoresMouse(bool i) override { ignoresMouse = i; }
  bool isVisible() const override { return visible; }
  void orderFront(bool focus) override {
    visible = true;
    tookFocus = focus;
  }
  void orderOut() override { visible = false; }
  ScreenRect frame;
  NotchMoment::Size card;
  bool allowsKey = false, ignoresMouse = false, visible = false, tookFocus = false;
};

// Answers what the test scripts, at once.
struct ScriptedImporter : VoiceSampleImporter {
  void importText(const std::string& text, std::function<void(Result)> done) override {
    imported.push_back(text);
    done(answer ? *answer : Result(Failure::nothingStored));
  }
  std::optional<Result> answer;
  std::vector<std::string> imported;
};

// Members are destroyed in reverse order, so moments goes first, while the clock, screens and
// settings it was given still exist. Its callbacks capture this and read pill and reduce at call
// time, which lets a test flip either after SetUp.
struct MomentsFixture : ::testing::Test {
  ManualClock clock;
  NotificationCenter notifications{clock};
  ScriptedScreens screens;
  std::unique_ptr<SettingsStore> settings = test::freshSettings();
  std::shared_ptr<ScriptedImporter> importer = std::make_shared<ScriptedImporter>();
  bool pill = false;
  bool reduce = false;
  std::shared_ptr<MomentPanelRecord> panel = std::make_shared<MomentPanelRecord>();
  std::unique_ptr<NotchMomentController> moments;

  void SetUp() override {
    screens.setScreens({ScriptedScreens::make(0, 0, 1440, 900, 32, 1)});
    moments = std::make_unique<NotchMomentController>(NotchMomentController::Environment{
        screens, clock, clock, notifications, *settings, clock, importer,
        [this](NotchMomentController&) { return panel; }, [this] { return pill; },
        [this] { return reduce; }});
  }
  NotchMomentModel& model() { return moments->model(); }
  // Does not look at isOpen, so a card in its closing animation can still count as shown.
  std::optional<MomentKind> shown() {
    if (!panel->visible || !model().moment)
      return std::nullopt;
    return model().moment->kind;
  }
  // The flag changes before the post because the notification carries no state and the controller
  // has to ask the pill callback. runPending then runs queued work without moving time.
  void setPill(bool visible) {
    pill = visible;
    notifications.post(NotchPillController::visibilityChangedNotification);
    clock.runPending();
  }
};

// timegm reads the fields as UTC whatever TZ says. tm counts years from 1900 and months from 0, so
// 2026 and 3 become 126 and 2.
WallTime momentUtc(int y, int m, int d, int h, int min = 0) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = min;
  return std::chrono::system_clock::from_time_t(timegm(&tm));
}

// Each row: what was stored, the take's time and zone, what is stored and answered after.
TEST_F(MomentsFixture, StreakCountsLocalCalendarDays) {
  struct StreakRow {
    const char* name;
    const char* zone;
    std::optional<WallTime> lastTake; // counted through updateStreak first
    std::optional<SettingsStore::Value> rawLastDay;
    int storedCount;
    WallTime now;
    std::optional<int> answer;
    int count;
  };
  // Times are UTC and the zone turns them into days. Across the DST change, 22:30 on the 28th is
  // 23:30 in Berlin at UTC+1, and 21:30 on the 29th is 23:30 at UTC+2: 23 hours apart, yet one
  // calendar day later. In São Paulo, 04:00 UTC on 4 November is 02:00 local, past the missing
  // midnight.
  const std::vector<StreakRow> rows = {
      {"first ever", "UTC", {}, {}, 0, momentUtc(2026, 3, 2, 9), {}, 1},
      {"next day", "UTC", momentUtc(2026, 3, 1, 23, 59), {}, 1, momentUtc(2026, 3, 2, 0, 1), 2, 2},
      {"same day", "UTC", momentUtc(2026, 3, 2, 0, 1), {}, 4, momentUtc(2026, 3, 2, 23, 59), {}, 4},
      {"two-day gap", "UTC", momentUtc(2026, 2, 28, 12), {}, 5, momentUtc(2026, 3, 2, 12), {}, 1},
      {"future day", "UTC", momentUtc(2026, 3, 9, 12), {}, 5, momentUtc(2026, 3, 2, 12), {}, 1},
      {"a number is no date",
       "UTC",
       {},
       SettingsStore::Value(1.77e9),
       5,
       momentUtc(2026, 3, 2, 9),
       {},
       1},
      {"text is no date",
       "UTC",
       {},
       SettingsStore::Value(std::string("2026-03-01")),
       5,
       momentUtc(2026, 3, 2, 9),
       {},
       1},
      // Local midnight, not UTC: 23:30 UTC on the 1st is already the 2nd in Berlin.
      {"zone decides the day",
       "Europe/Berlin",
       momentUtc(2026, 3, 1, 10),
       {},
       3,
       momentUtc(2026, 3, 1, 23, 30),
       4,
       4},
      {"across a DST change",
       "Europe/Berlin",
       momentUtc(2026, 3, 28, 22, 30),
       {},
       2,
       momentUtc(2026, 3, 29, 21, 30),
       3,
       3},
      // Midnight did not exist in São Paulo on 4 November 2018; the day still counts.
      {"midnight that does not exist",
       "America/Sao_Paulo",
       momentUtc(2018, 11, 3, 12),
       {},
       6,
       momentUtc(2018, 11, 4, 4),
       7,
       7},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    settings->remove(NotchMomentController::lastDayKey);
    settings->set(NotchMomentController::countKey, int64_t{0});
    // Stores the earlier day through the code under test, so it has the form the controller itself
    // writes. The call also changes the count, which is why storedCount is set afterwards.
    if (row.lastTake)
      NotchMomentController::updateStreak(*row.lastTake, *settings, row.zone);
    if (row.rawLastDay)
      settings->set(NotchMomentController::lastDayKey, *row.rawLastDay);
    settings->set(NotchMomentController::countKey, int64_t{row.storedCount});
    // An answer comes back when the streak grows, as from 1 to 2 on the next day. A first day, a
    // same-day repeat, a gap and a future or unreadable date give none; of these the repeat keeps
    // the count and the others set it to 1.
    EXPECT_EQ(NotchMomentController::updateStreak(row.now, *settings, row.zone), row.answer);
    EXPECT_EQ(settings->integer(NotchMomentController::countKey), row.count);
    EXPECT_TRUE(settings->date(NotchMomentController::lastDayKey).has_value());
  }
}

TEST_F(MomentsFixture, StreakCardShowsAfterADelayAndClosesByItself) {
  ::setenv("TZ", "UTC", 1);
  clock.setWallNow(momentUtc(2026, 3, 1, 12));
  moments->checkStreak();
  clock.advanceSeconds(5);
  EXPECT_FALSE(shown()) << "the first day shows nothing";

  clock.setWallNow(momentUtc(2026, 3, 2, 12));
  moments->checkStreak();
  // The delay is 0.9 s, so 0.89 is just short and 0.91 just past it. The card stays open for 3.4
  // s, still open at 4.29 and closing at 4.31. Closing takes 0.38 s from 4.30, so the panel is
  // gone at 4.69.
  clock.advanceSeconds(0.89);
  EXPECT_FALSE(shown());
  clock.advanceSeconds(0.02);
  ASSERT_EQ(shown(), MomentKind::streak);
  EXPECT_EQ(model().moment->days, 2);
  EXPECT_TRUE(model().isOpen);
  EXPECT_TRUE(panel->ignoresMouse);
  EXPECT_FALSE(panel->tookFocus);
  clock.advanceSeconds(3.38);
  EXPECT_TRUE(model().isOpen);
  clock.advanceSeconds(0.02);
  EXPECT_FALSE(model().isOpen) << "closing";
  EXPECT_TRUE(panel->visible);
  clock.advanceSeconds(0.38);
  EXPECT_FALSE(panel->visible);
  EXPECT_FALSE(model().moment);

  // A pill within 0.9 s: the count is stored, the card never shows.
  clock.setWallNow(momentUtc(2026, 3, 3, 12));
  moments->checkStreak();
  setPill(true);
  clock.advanceSeconds(5);
  EXPECT_FALSE(shown());
  EXPECT_EQ(settings->integer(NotchMomentController::countKey), 3);

  // Turned off on the onboarding's streak step: counted, not shown.
  setPill(false);
  // The pill is already gone here, so the setting alone holds the card back.
  settings->set("onboardingStreakInMenuBar", false);
  clock.setWallNow(momentUtc(2026, 3, 4, 12));
  moments->checkStreak();
  clock.advanceSeconds(5);
  EXPECT_FALSE(shown());
  EXPECT_EQ(settings->integer(NotchMomentController::countKey), 4);
}

TEST_F(MomentsFixture, NotYouWaitsForThePillAndHonoursTheFloor) {
  struct WatchRow {
    const char* name;
    double pillFor; // seconds the pill stays up after arming (0: already gone)
    double window;
    std::optional<double> opensAfterArm;
  };
  // The card opens 0.35 s after arming or after the pill leaves, whichever is later, if enough of
  // the window remains. In the last row 1.85 - 0.35 leaves 1.5 s, which is too little, so nothing
  // opens.
  const std::vector<WatchRow> rows = {
      {"pill up 3 s", 3, 10, 3.35},
      {"pill already gone", 0, 10, 0.35},
      {"1.5 s left", 0, 1.85, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    moments->clearNotYou();
    clock.advanceSeconds(1);
    const TimePoint armed = clock.now();
    // The pill must be up before arming, or the controller would find none and start the 0.35 s
    // wait at once.
    if (row.pillFor > 0)
      setPill(true);
    moments->armNotYou([] {}, row.window);
    std::optional<double> openedAt;
    for (int i = 0; i < 600 && !openedAt; ++i) {
      if (pill && toSeconds(clock.now() - armed) >= row.pillFor)
        setPill(false);
      clock.advanceSeconds(0.01);
      if (shown() == MomentKind::notYou)
        openedAt = toSeconds(clock.now() - armed);
    }
    if (!row.opensAfterArm) {
      EXPECT_FALSE(openedAt);
      continue;
    }
    ASSERT_TRUE(openedAt);
    // The loop can notice the card one 10 ms step late, hence 0.011. The further 0.2 s below
    // allows for a watch that checks the pill at intervals.
    EXPECT_GE(*openedAt, *row.opensAfterArm - 0.011);
    EXPECT_LE(*openedAt, *row.opensAfterArm + 0.2 + 0.011);
    EXPECT_FALSE(panel->ignoresMouse);
    EXPECT_FALSE(panel->tookFocus);
    // Closes when the undo window ends.
    clock.advanceSeconds(row.window - *openedAt - 0.05);
    // The end counts from arming, not from opening: with a window of 10 and an opening at 3.35,
    // the first advance stops at 9.95 and this next one at 10.05.
    EXPECT_TRUE(model().isOpen);
    clock.advanceSeconds(0.1);
    EXPECT_FALSE(model().isOpen);
    // Outlasts the 0.38 s close, so the next row cannot mistake this card for its own.
    clock.advanceSeconds(0.5);
  }
}

// Hovering holds the card open past the 10 s undo window, here until 20.4 s after arming. Leaving
// starts a new wait of about 4 s: still open at 3.9, closed at 4.1.
TEST_F(MomentsFixture, HoverKeepsTheNotYouCardAndLeavingClosesItLater) {
  moments->armNotYou([] {}, 10);
  clock.advanceSeconds(0.4);
  ASSERT_EQ(shown(), MomentKind::notYou);
  moments->hoverChanged(true);
  clock.advanceSeconds(20);
  EXPECT_TRUE(model().isOpen);
  moments->hoverChanged(false);
  clock.advanceSeconds(3.9);
  EXPECT_TRUE(model().isOpen);
  clock.advanceSeconds(0.2);
  EXPECT_FALSE(model().isOpen);
}

TEST_F(MomentsFixture, UndoReadsTheActionBeforeClearingAndRunsItOnce) {
  int runs = 0;
  bool clearedFirst = false;
  moments->armNotYou(
      [&] {
        // The action looks at notYouUndo from inside its own call. Finding it empty shows that the
        // controller cleared its slot before running the action, so a repeated undo has nothing
        // left to run.
        ++runs;
        clearedFirst = !moments->notYouUndo();
      },
      10);
  clock.advanceSeconds(0.4);
  ASSERT_EQ(shown(), MomentKind::notYou);
  moments->undoNotYou();
  moments->undoNotYou();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(clearedFirst);
  EXPECT_FALSE(model().isOpen);
  clock.advanceSeconds(0.4);
  EXPECT_FALSE(shown());

  // Undo with no action still closes the card.
  moments->armNotYou(nullptr, 10);
  clock.advanceSeconds(0.4);
  ASSERT_EQ(shown(), MomentKind::notYou);
  moments->undoNotYou();
  EXPECT_FALSE(model().isOpen);
}

TEST_F(MomentsFixture, ThePillClosesStreakAndNotYouButNeverTeach) {
  // Each pass starts without the pill, so that setPill(true) is a real change while the card is
  // up. The 0.5 s outlasts a close, so a card still shown was left alone.
  for (auto moment : {NotchMoment::streak(2), NotchMoment::notYou(), NotchMoment::teach()}) {
    SCOPED_TRACE(static_cast<int>(moment.kind));
    setPill(false);
    moments->show(moment, std::nullopt);
    clock.runPending();
    setPill(true);
    clock.advanceSeconds(0.5);
    EXPECT_EQ(shown().has_value(), moment.is(MomentKind::teach));
    moments->dismiss();
    clock.advanceSeconds(0.5);
  }
}

TEST_F(MomentsFixture, TeachFocusAndWatchRules) {
  // A watch never replaces an open teach card; opening from the settings keeps the action.
  int undos = 0;
  // The one second wait below passes the 0.35 s at which the watch would open its card, so teach
  // still showing means the watch gave way. show keeps the action, while showTeach discards it
  // without running it, which is why undos ends at 0.
  moments->armNotYou([&] { ++undos; }, 10);
  model().resetTeach();
  moments->show(NotchMoment::teach(), std::nullopt);
  clock.advanceSeconds(1);
  EXPECT_EQ(shown(), MomentKind::teach);
  EXPECT_TRUE(panel->allowsKey);
  EXPECT_TRUE(panel->tookFocus);
  EXPECT_TRUE(static_cast<bool>(moments->notYouUndo()));
  // showTeach drops the action and stops the watch.
  moments->armNotYou([&] { ++undos; }, 10);
  moments->showTeach();
  EXPECT_FALSE(moments->notYouUndo());
  EXPECT_FALSE(moments->isWatchingNotYou());
  clock.advanceSeconds(1);
  EXPECT_EQ(shown(), MomentKind::teach);
  EXPECT_EQ(undos, 0);
}

TEST_F(MomentsFixture, AShowWhileClosingKeepsThePanel) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced);
    reduce = reduced;
    moments->show(NotchMoment::streak(3), std::nullopt);
    clock.runPending();
    moments->dismiss();
    // The second show lands inside the running close, which lasts 0.05 s with reduced motion and
    // 0.38 s without. The pending end of that close must then do nothing, or it would hide the new
    // card.
    clock.advanceSeconds(reduced ? 0.01 : 0.2);
    moments->show(NotchMoment::notYou(), std::nullopt);
    clock.advanceSeconds(1);
    EXPECT_EQ(shown(), MomentKind::notYou);
    EXPECT_TRUE(model().isOpen);
    moments->dismiss();
    // Stops 1 ms before the close ends; the next 2 ms cross it.
    clock.advanceSeconds(reduced ? 0.049 : 0.379);
    EXPECT_TRUE(panel->visible);
    clock.advanceSeconds(0.002);
    EXPECT_FALSE(panel->visible);
  }
}

TEST_F(MomentsFixture, GeometryPerMomentAndScreen) {
  struct GeometryRow {
    const char* name;
    Screen screen;
    NotchMoment moment;
    NotchMoment::Size card;
  };
  // Without a notch, the height comes from the strip that visibleFrame leaves out at the top, here
  // 30. The thin screen has no such strip and gets 24.
  Screen bare = ScriptedScreens::make(0, 0, 1920, 1080, 0, 2);
  bare.visibleFrame = {0, 0, 1920, 1080 - 30};
  Screen thin = ScriptedScreens::make(0, 0, 1920, 1080, 0, 3);
  thin.visibleFrame = thin.frame;
  // Card heights include the notch height: streak is 96 + 32 = 128 or 96 + 30 = 126, and not-you
  // is 62 + 32 = 94 or 62 + 24 = 86.
  const std::vector<GeometryRow> rows = {
      {"streak", ScriptedScreens::make(0, 0, 1440, 900, 32, 1), NotchMoment::streak(2), {380, 128}},
      {"not-you", ScriptedScreens::make(0, 0, 1440, 900, 32, 1), NotchMoment::notYou(), {420, 94}},
      {"teach", ScriptedScreens::make(0, 0, 1440, 900, 32, 1), NotchMoment::teach(), {460, 332}},
      {"menu bar of 30", bare, NotchMoment::streak(2), {380, 126}},
      {"no menu bar: 24", thin, NotchMoment::notYou(), {420, 86}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    screens.setScreens({row.screen});
    moments->show(row.moment, std::nullopt);
    EXPECT_EQ(panel->card, row.card);
    EXPECT_EQ(model().notch.width, 185);
    const double notchHeight = model().notch.height;
    // The panel's size does not depend on the moment. On the 1440 x 900 screen x is 720 - 250 =
    // 470, y is 900 - 330 - 32 = 538 and the height is 362, which puts its top edge at 900.
    EXPECT_EQ(panel->frame,
              (ScreenRect{row.screen.frame.midX() - 250,
                          row.screen.frame.maxY() - 330 - notchHeight, 500, 330 + notchHeight}));
  }
  // No screen: nothing changes.
  screens.setScreens({});
  const auto before = model().moment;
  moments->show(NotchMoment::teach(), std::nullopt);
  EXPECT_EQ(model().moment, before);
}

TEST_F(MomentsFixture, TeachImportShowsReadingAtLeastAFloor) {
  struct ImportRow {
    VoiceSampleImporter::Result answer;
    NotchMomentModel::TeachState state;
  };
  using F = VoiceSampleImporter::Failure;
  const VoiceSampleImporter::Outcome learned{3, "Short, warm, direct.", false};
  const std::vector<ImportRow> rows = {
      {F::tooShort, NotchMomentModel::TeachState::failed(
                        "Give it a bit more. A full email or a few messages works best.")},
      {F::nothingStored,
       NotchMomentModel::TeachState::failed("Could not find any writing in that.")},
      {F::styleOff,
       NotchMomentModel::TeachState::failed("Learning your style is off in Settings, Apps.")},
      {learned, {NotchMomentModel::TeachState::Kind::done, learned}},
  };
  for (const auto& row : rows) {
    // The scripted importer answers inside submitTeach, so it is the model that holds the result
    // back until 0.9 s. Rows run on without resetTeach, so a submit must also work from a failed
    // state.
    importer->answer = row.answer;
    model().teachText = "a sample";
    model().submitTeach();
    EXPECT_EQ(model().teachState.kind, NotchMomentModel::TeachState::Kind::reading);
    clock.advanceSeconds(0.89);
    EXPECT_EQ(model().teachState.kind, NotchMomentModel::TeachState::Kind::reading);
    clock.advanceSeconds(0.02);
    EXPECT_EQ(model().teachState, row.state);
  }
}

TEST_F(MomentsFixture, TheSampleCanBeSubmittedFromFortyCharacters) {
  const std::string e39(39, 'e');
  model().teachText = e39;
  EXPECT_FALSE(model().canSubmit());
  // The space and newline pad forty letters, the fewest that importText accepts after trimming.
  model().teachText = " " + e39 + "e\n";
  EXPECT_TRUE(model().canSubmit());
}

TEST_F(MomentsFixture, DropsFillTheSampleOrSayWhatCouldNotBeRead) {
  const auto dir = test::tempFolder("drops");
  // The temporary stream closes at the end of its statement, so the file is complete before its
  // path is returned. Binary mode keeps the bytes as given.
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  };
  // Nothing writes to this pipe, so a blocking open for reading would hang the test.
  const auto fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Over the plain-text limit: its start fills the sample.
  std::string huge(VoiceSampleImporter::maximumFileBytes + 1, 'x');
  // Overwrites nine of the x's, so the size stays one byte over the limit.
  huge.replace(0, 9, "Hi there.");
  write("huge.txt", huge);
  std::filesystem::resize_file(write("huge.odt", "x"),
                               VoiceSampleImporter::maximumDocumentBytes + 1);
  struct DropRow {
    std::filesystem::path file;
    std::optional<std::string> text;     // the sample afterwards (none: failed)
    std::optional<std::string> dropName; // droppedName afterwards
  };
  // The lone byte E9 is not valid UTF-8, so it is read as Latin-1 and becomes C3 A9. A file of
  // white space counts as unreadable. huge.txt is cut to teachTextCap characters: nine of
  // greeting, the rest x's.
  const std::vector<DropRow> rows = {
      {write("note.txt", "Hi team,\nthanks."), "Hi team,\nthanks.", "note.txt"},
      {write("latin.txt", "caf\xE9"), "caf\xC3\xA9", "latin.txt"},
      {write("empty.txt", " \n"), {}, {}},
      {fifo, {}, {}},
      {dir / "huge.txt", "Hi there." + std::string(NotchMomentModel::teachTextCap - 9, 'x'),
       "huge.txt"},
      {dir / "huge.odt", {}, {}},
      {dir / "missing.txt", {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file.filename().string());
    model().resetTeach();
    // A file drop is accepted before the file is known to be readable, so the failing rows return
    // true as well. Their outcome is checked after runPending.
    EXPECT_TRUE(model().handleDrop({{row.file}, {}}));
    clock.runPending();
    if (row.text) {
      EXPECT_EQ(model().teachText, *row.text);
      EXPECT_EQ(model().droppedName, row.dropName);
      EXPECT_EQ(model().teachState.kind, NotchMomentModel::TeachState::Kind::idle);
    } else {
      const std::string name = row.file.filename().string();
      EXPECT_EQ(model().teachState,
                NotchMomentModel::TeachState::failed(
                    name == "huge.odt"
                        ? "huge.odt is too large to read: documents of up to 32 MiB are read."
                        : "Could not read any text in " + name + "."));
    }
  }
  // A text drop clears the file name and keeps the first 20,000 characters.
  std::string longText;
  // Each round adds an e and a combining accent, one character in three bytes. Cutting 20,001 of
  // them to 20,000 leaves 60,000 bytes, so the cap counts characters, not bytes.
  for (int i = 0; i < 20'001; ++i)
    longText += "e\xCC\x81";
  EXPECT_TRUE(model().handleDrop({{}, longText}));
  EXPECT_FALSE(model().droppedName);
  EXPECT_EQ(model().teachText.size(), 20'000u * 3);
  EXPECT_FALSE(model().handleDrop({}));
}

// The cards at chosen times; reduce motion draws t = 2.
TEST(NotchMomentMotionValues, CardsAtChosenTimes) {
  using M = NotchMomentMotion;
  auto s0 = M::streak(0);
  EXPECT_EQ(s0.ringTrim, 0);
  EXPECT_EQ(s0.flameOpacity, 0);
  EXPECT_NEAR(s0.flameScale, 0.4, 1e-9);
  EXPECT_FALSE(s0.todayDotLit);
  auto s1 = M::streak(0.8);
  EXPECT_GT(s1.sparkOpacity, 0);
  EXPECT_GT(s1.roll, 0);
  EXPECT_LT(s1.roll, 0.5);
  // Reduce motion stands on this frame, so it has to read as finished: ring complete, spark gone,
  // number rolled over and dot lit.
  auto still = M::streak(2);
  EXPECT_EQ(still.ringTrim, 1);
  EXPECT_NEAR(still.ringOpacity, 0.6, 1e-9);
  EXPECT_EQ(still.sparkOpacity, 0);
  EXPECT_EQ(still.flameScale, 1);
  EXPECT_EQ(still.roll, 1);
  EXPECT_TRUE(still.todayDotLit);
  EXPECT_NEAR(M::streak(2.2).ringOpacity, 0.4, 1e-9);
  EXPECT_NEAR(M::notYou(0.1).iconScale, 0.5, 1e-9);
  EXPECT_EQ(M::notYou(0.1).teachOpacity, 0);
  EXPECT_NEAR(M::notYou(0.5).teachOpacity, 0.5, 1e-9);
  // The icon overshoots its full size.
  EXPECT_NEAR(M::notYou(0.33).iconScale, 1.05, 0.01);
  EXPECT_EQ(M::notYou(2).teachOpacity, 1);
  // The parts start in turn: at 0.3 s the ring is under way but the check has not begun, and the
  // reveal is still waiting at 0.45 s. The check overshoots to 1.10 near 0.58 s.
  EXPECT_EQ(M::done(0.3).check, 0);
  EXPECT_EQ(M::done(0.45).reveal, 0);
  EXPECT_GT(M::done(0.3).ring, 0);
  EXPECT_EQ(M::done(0.6).ring, 1);
  EXPECT_NEAR(M::done(0.58).check, 1.10, 0.01);
  EXPECT_EQ(M::openProgress(0, true, true), 1);
  EXPECT_EQ(NotchMomentModel::samplesSavedText(1), "1 sample saved");
  EXPECT_EQ(NotchMomentModel::samplesSavedText(0), "0 samples saved");
  EXPECT_EQ(NotchMomentModel::samplesSavedText(3), "3 samples saved");
}

} // namespace
} // namespace orv
