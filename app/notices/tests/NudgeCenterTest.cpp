// The nudge centre on a manual clock, with scripted microphones, a scripted workspace and
// settings in a test folder: which trigger shows which nudge, and when the gate holds it back.
#include "app/notices/NudgeCenter.h"
#include "app/notices/WordCount.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "platform/hotkeys/HotkeyNames.h"
#include "platform/workspace/DesktopSettingsPages.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace orv {
namespace {

// 2026-01-30 12:00 UTC, a Friday in ISO week 5.
WallTime nudgeInstant(int dayOffset = 0, double hour = 12) {
  // The base time is noon, so 12 is taken off the hour before it is added. For example, a day
  // offset of 3 and hour 9 give Monday 2 February at 09:00, and hour 15.99 gives 15:59:24.
  return std::chrono::system_clock::from_time_t(1769774400) +
         std::chrono::duration_cast<std::chrono::system_clock::duration>(
             std::chrono::duration<double>(dayOffset * 86400.0 + (hour - 12) * 3600.0));
}

// Stands in for everything the centre asks about. Its hooks read the fixture's members at the time
// of the call, so a test changes a flag and the next question sees it. Nudges the centre shows end
// up in shown; no card appears and panelVisible does not change by itself.
class NudgeCenterTest : public ::testing::Test {
protected:
  NudgeCenterTest() {
    std::filesystem::remove_all(folder);
    clock.setWallNow(nudgeInstant());
  }
  ~NudgeCenterTest() override { std::filesystem::remove_all(folder); }

  // Builds a centre without starting it. Tests that call evaluate or present themselves use it
  // this way, so that no timer or observer set up by start adds nudges of its own.
  std::unique_ptr<NudgeCenter> makeCentre() {
    NudgeCenter::Environment e;
    e.settings = &settings;
    e.clock = &clock;
    e.main = &clock;
    e.workspace = &workspace;
    // A fixed zone makes days, weeks and hours come out the same on any machine, in step with the
    // UTC times of nudgeInstant.
    e.timeZone = "UTC";
    e.ownProcessIdentifier = 4242;
    e.show = [this](const PillNudge& n) { shown.push_back(n); };
    e.dismiss = [this] { ++dismissed; };
    e.isNudgePanelVisible = [this] { return panelVisible; };
    e.isRecorderRecording = [this] { return recording; };
    e.isMeetingBusy = [this] { return meeting; };
    e.isGateNoticeVisible = [this] { return gateVisible; };
    e.isCorrectionNoticeVisible = [this] { return correctionVisible; };
    e.isVerificationPromptVisible = [this] { return verificationVisible; };
    e.isFrontAppFullScreen = [this] { return fullScreen; };
    e.isLoginItemEnabled = [this] { return loginItem; };
    e.isOnboardingComplete = [this] { return onboarded; };
    e.devices = [this] { return devices; };
    e.selectedUID = [this] { return selectedUID; };
    // The callback is kept so that plug can report a change the way the platform would. Until a
    // centre has been started there may be none, which plug checks for.
    e.observeDevices = [this](std::function<void()> changed) { devicesChanged = changed; };
    auto centre = std::make_unique<NudgeCenter>(e);
    centre->isPillBusy = [this] { return pillBusy; };
    centre->isSignedIn = [this] { return signedIn; };
    return centre;
  }
  std::unique_ptr<NudgeCenter> started() {
    auto centre = makeCentre();
    centre->start();
    return centre;
  }
  // The new list is stored before the callback runs, because the centre reads the microphones
  // through the devices hook, which returns this member.
  void plug(std::vector<AudioInputDevice> list) {
    devices = std::move(list);
    if (devicesChanged)
      devicesChanged();
  }
  // This moves the wall time only. Timers count the time passed to advanceSeconds, so a new day
  // lifts the daily limit without making scheduled work due.
  void nextDay() { clock.setWallNow(clock.wallNow() + std::chrono::hours(24)); }
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto& n : shown)
      out.push_back(n.title);
    return out;
  }
  static AudioInputDevice mic(std::string uid, std::string name, bool bluetooth = false) {
    AudioInputDevice d;
    d.uid = std::move(uid);
    d.name = std::move(name);
    d.isBluetooth = bluetooth;
    return d;
  }

public:
  // Declared before settings, whose initialiser uses the path. The process id in the name keeps
  // test processes running at the same time apart.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orv-nudges-" + std::to_string(::getpid()));
  SettingsStore settings{folder / "settings.json"};
  ManualClock clock;
  ScriptedWorkspace workspace;
  std::vector<PillNudge> shown;
  int dismissed = 0;
  // The defaults let a nudge through: nothing is in the way, setup is finished and someone is
  // signed in. A test therefore sets only the condition it is about.
  bool panelVisible = false, recording = false, meeting = false, gateVisible = false,
       correctionVisible = false, fullScreen = false, loginItem = false, onboarded = true,
       pillBusy = false, verificationVisible = false, signedIn = true;
  std::vector<AudioInputDevice> devices{mic("builtin", "MacBook Microphone")};
  std::optional<std::string> selectedUID;
  std::function<void()> devicesChanged;
};

TEST_F(NudgeCenterTest, TheGateHoldsEveryNudgeBackForEachReason) {
  struct Case {
    const char* name;
    // A pointer to member lets one loop raise each flag on its own. Each test body is a class
    // derived from the fixture, and forming such a pointer through the fixture's name there needs
    // the members to be public.
    bool NudgeCenterTest::*flag;
  };
  const Case cases[] = {
      {"recording", &NudgeCenterTest::recording},
      {"a take's panel", &NudgeCenterTest::pillBusy},
      {"a meeting", &NudgeCenterTest::meeting},
      {"the nudge card", &NudgeCenterTest::panelVisible},
      {"the gate notice", &NudgeCenterTest::gateVisible},
      {"the correction notice", &NudgeCenterTest::correctionVisible},
      {"the verification card", &NudgeCenterTest::verificationVisible},
      {"a full-screen front window", &NudgeCenterTest::fullScreen},
  };
  auto centre = makeCentre();
  const PillNudge n = NudgeCenter::nudge(PillNudgeKind::holdFn);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    this->*c.flag = true;
    EXPECT_FALSE(centre->canShow(false));
    EXPECT_FALSE(centre->canShow(true)); // forcing only passes the daily limit
    EXPECT_FALSE(centre->present(n, true));
    // The flag is lowered again before the next row, so each refusal has exactly one cause.
    this->*c.flag = false;
  }
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(settings.contains("pillNudge.lastShownDate")); // a refusal leaves no trace
  EXPECT_EQ(centre->daysSinceShown(PillNudgeKind::holdFn), std::numeric_limits<int64_t>::max());

  // One a day; a forced one passes; the next day is free again.
  EXPECT_TRUE(centre->present(n, false));
  EXPECT_FALSE(centre->present(NudgeCenter::nudge(PillNudgeKind::tryDoubleTap), false));
  // This is the third nudge tried on the same day. The second was refused by the daily limit, and
  // the forced one gets past it because no flag is raised now.
  EXPECT_TRUE(centre->present(NudgeCenter::nudge(PillNudgeKind::micMissing), true));
  EXPECT_EQ(centre->daysSinceShown(PillNudgeKind::holdFn), 0);
  nextDay();
  EXPECT_EQ(centre->daysSinceShown(PillNudgeKind::holdFn), 1);
  EXPECT_TRUE(centre->canShow(false));
  // The stored date is still that of the showing, although the clock has since moved on a day.
  EXPECT_EQ(settings.date("pillNudge.shown.micMissing"), nudgeInstant());
}

TEST_F(NudgeCenterTest, HoldFnAfterAnotherApplicationComesToTheFront) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    int pid;
    int activations;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"another application", [] {}, 99, 1, true},
      {"several within a second give one", [] {}, 99, 3, true},
      {"this application", [] {}, 4242, 1, false},
      {"words already dictated", [this] { settings.set("pillNudge.totalWords", int64_t(3)); }, 99,
       1, false},
      {"setup not finished", [this] { onboarded = false; }, 99, 1, false},
      {"nobody signed in", [this] { signedIn = false; }, 99, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A nudge shown by an earlier row leaves its own date and the day's date in the settings.
    // Either could hold this row's nudge back, so both are removed along with the word count.
    settings.remove("pillNudge.totalWords");
    settings.remove("pillNudge.shown.holdFn");
    settings.remove("pillNudge.lastShownDate");
    onboarded = true;
    signedIn = true;
    shown.clear();
    c.setup();
    auto centre = started();
    for (int i = 0; i < c.activations; ++i)
      workspace.activate(Workspace::Application{"Mail", "org.mail", c.pid});
    // The posted activations are delivered first, so the delay starts now. The two steps that
    // follow, 0.99 s and 0.02 s, fall on either side of the one-second mark.
    clock.runPending();
    clock.advanceSeconds(0.99);
    EXPECT_TRUE(shown.empty());
    clock.advanceSeconds(0.02);
    EXPECT_EQ(titles(),
              c.expected
                  ? std::vector<std::string>{"Hold " + HotkeyNames::current().fn() + " and talk"}
                  : std::vector<std::string>{});
  }
}

// The first-use tip shown a moment before the first take goes when the take's panel comes, so
// it never covers the take's card; with no tip up a take dismisses nothing.
TEST_F(NudgeCenterTest, ATakeSendsTheTipOnScreenAway) {
  auto centre = started();
  workspace.activate(Workspace::Application{"Mail", "org.mail", 99});
  clock.runPending();
  clock.advanceSeconds(1.01);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, PillNudgeKind::holdFn);
  // The show hook only records the nudge, so the test itself has to say that the card is on
  // screen. takeStarted depends on this answer: the second call, with the card down, leaves the
  // count at 1.
  panelVisible = true;
  centre->takeStarted();
  EXPECT_EQ(dismissed, 1);
  panelVisible = false;
  centre->takeStarted();
  EXPECT_EQ(dismissed, 1);
}

// At quit the centre stops following the workspace before it goes; an activation posted just
// before the centre went finds it gone and does nothing.
TEST_F(NudgeCenterTest, ActivationsEndWithTheWorkspaceOrTheCentre) {
  auto centre = started();
  ASSERT_EQ(workspace.observerCount(), 1u);
  centre->stopObservingWorkspace();
  EXPECT_EQ(workspace.observerCount(), 0u);
  workspace.activate(Workspace::Application{"Mail", "org.mail", 99});
  clock.advanceSeconds(2);
  EXPECT_TRUE(shown.empty());

  // The new centre is built and started before the assignment destroys the old one. The old one
  // has already stopped observing, so its end takes no observer away from the new one.
  centre = started();
  workspace.activate(Workspace::Application{"Mail", "org.mail", 99});
  // The activation is still waiting on the clock when the centre is destroyed. Running the clock
  // afterwards must neither touch the dead centre nor show a nudge.
  centre.reset();
  EXPECT_EQ(workspace.observerCount(), 0u);
  clock.advanceSeconds(2);
  EXPECT_TRUE(shown.empty());
}

TEST_F(NudgeCenterTest, TakesEarnTheirNudges) {
  auto centre = started();
  // A long hold: 45 s earns the double-tap nudge 2 s later, 44.9 s does not; once ever.
  centre->noteTakeDuration(44.9);
  clock.advanceSeconds(3);
  EXPECT_TRUE(shown.empty());
  centre->noteTakeDuration(45);
  clock.advanceSeconds(1.9);
  EXPECT_TRUE(shown.empty());
  clock.advanceSeconds(0.2);
  EXPECT_EQ(titles(),
            std::vector<std::string>{"Long one? Double-tap " + HotkeyNames::current().fn()});
  // With the daily limit lifted and a take of 60 s, which is long enough, the only thing left to
  // hold the nudge back is that it has been shown before.
  nextDay();
  centre->noteTakeDuration(60);
  clock.advanceSeconds(3);
  EXPECT_EQ(shown.size(), 1u);

  // Clipboard: the third in a row; a paste in between restarts the count.
  nextDay();
  centre->noteClipboardFallback(false);
  centre->noteClipboardFallback(false);
  centre->resetClipboardFallbackStreak();
  centre->noteClipboardFallback(false);
  centre->noteClipboardFallback(false);
  // Four fallbacks have been noted, but the reset after the second leaves a streak of two, one
  // short of the three needed.
  clock.advanceSeconds(2);
  EXPECT_EQ(shown.size(), 1u);
  recording = true; // the third is refused ...
  centre->noteClipboardFallback(true);
  clock.advanceSeconds(2);
  EXPECT_EQ(shown.size(), 1u);
  recording = false; // ... and retried on the fourth
  // The refused third attempt did not clear the streak, so the next fallback is enough. Clearing
  // it on refusal would make the user wait for three more.
  centre->noteClipboardFallback(true);
  clock.advanceSeconds(1.6);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].title, "Your words are waiting on the clipboard");
  EXPECT_EQ(shown[1].buttonTitle, "Turn on");
  EXPECT_EQ(centre->fallbackStreak, 0);
  // Not again within 7 days.
  nextDay();
  // Three in a row would earn the nudge again and it is a new day, so the silence comes from the
  // seven-day pause: only one day has passed.
  for (int i = 0; i < 3; ++i)
    centre->noteClipboardFallback(false);
  clock.advanceSeconds(2);
  EXPECT_EQ(shown.size(), 2u);

  // Silent takes: the second in a row; a take with text in between restarts the count.
  centre->noteSilentTake();
  centre->recordDictatedWords("");
  centre->noteSilentTake();
  clock.advanceSeconds(2);
  EXPECT_EQ(shown.size(), 2u);
  // The call between the two earlier silent takes restarted the count, so this is the second in a
  // row. The day's nudge is also still free, because the clipboard one was held back.
  centre->noteSilentTake();
  clock.advanceSeconds(1.6);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2].title, "Didn't catch anything");
  EXPECT_EQ(centre->silentStreak, 0);
}

TEST_F(NudgeCenterTest, MicrophonesComingAndGoing) {
  auto centre = started();
  // Starting stores the microphones already present as known, so they are not offered as new when
  // the list next changes.
  EXPECT_EQ(settings.stringList("pillNudge.knownMicUIDs"), std::vector<std::string>{"builtin"});

  // A device plugged in while dictating is remembered but never offered.
  recording = true;
  plug({mic("builtin", "MacBook Microphone"), mic("usb-1", "Yeti")});
  recording = false;
  // The list is the same, but the recording is over. No offer comes because usb-1 became known
  // during the recording; had it only been put off, it would appear now.
  plug({mic("builtin", "MacBook Microphone"), mic("usb-1", "Yeti")});
  EXPECT_TRUE(shown.empty());
  // The chosen device is never offered.
  selectedUID = "usb-2";
  plug({mic("builtin", "MacBook Microphone"), mic("usb-2", "Rode")});
  EXPECT_TRUE(shown.empty());
  // Of several new devices only the last is offered.
  plug({mic("builtin", "B"), mic("bt-1", "AirPods", true), mic("usb-3", "Shure")});
  ASSERT_EQ(titles(), std::vector<std::string>{"New mic: Shure"});
  EXPECT_EQ(shown[0].detail, "Want dictation to use it instead?");
  EXPECT_EQ(shown[0].action, PillNudgeAction::useMicrophone("usb-3"));
  nextDay();
  // Two things change at once: the microphones from before are gone and bt-2 is new. The list is
  // not empty, so this is an offer and not a missing microphone, and Bluetooth adds the warning
  // about sound quality.
  plug({mic("bt-2", "Buds", true)});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].detail, "Want dictation to use it? Bluetooth drops your audio to call "
                             "quality while it records.");

  // The list empties: forced past today's nudge, once per disappearance.
  plug({});
  // The list was already empty, so this report is no new disappearance and adds nothing.
  plug({});
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2].title, "No microphone found");
  // Its "Sound" button opens the desktop's sound settings with a fixed command line.
  const auto* sound = std::get_if<PillNudgeAction::OpenURL>(&shown[2].action.value);
  // The pointer is null when the action is of another kind, so the assertion has to come before
  // url is read.
  ASSERT_TRUE(sound);
  EXPECT_EQ(desktopSettingsCommand(sound->url),
            (std::vector<std::string>{"gnome-control-center", "sound"}));
  // bt-2 is known by now, so its return brings no offer. It does end the first disappearance,
  // which is why the next empty list counts as a new one and raises the total to four.
  plug({mic("bt-2", "Buds", true)});
  plug({});
  EXPECT_EQ(shown.size(), 4u);
}

TEST_F(NudgeCenterTest, NoMicrophoneAtLaunchWaitsUntilOneCameAndWent) {
  // The list must be emptied before the start, which takes the microphones then present as its
  // point of comparison.
  devices.clear();
  auto centre = started();
  plug({});
  EXPECT_TRUE(shown.empty());
  plug({mic("usb-1", "Yeti")});
  plug({});
  // Both nudges appear on the same day: the offer uses up the daily limit, and the warning is
  // forced past it.
  EXPECT_EQ(titles(), (std::vector<std::string>{"New mic: Yeti", "No microphone found"}));
}

TEST_F(NudgeCenterTest, OpenAtLoginFromTheSecondManualLaunch) {
  // The returned centre is not kept, so it is destroyed at the end of this statement. Its launch
  // has been counted in the settings all the same, and the next centre carries on from there.
  started();
  clock.advanceSeconds(30);
  EXPECT_EQ(settings.integer("pillNudge.manualLaunches"), 1);
  EXPECT_TRUE(shown.empty());
  {
    auto second = started();
    // The steps of 19.9 s and 0.2 s fall on either side of the 20-second delay after the start.
    clock.advanceSeconds(19.9);
    EXPECT_TRUE(shown.empty());
    clock.advanceSeconds(0.2);
    EXPECT_EQ(titles(), std::vector<std::string>{"Open Orvindle at login?"});
  }
  // Enabled meanwhile: nothing; and an enabled login item stops the count.
  shown.clear();
  // The record of the earlier showing is removed and the day moved on, so that neither can hide
  // the nudge. What remains is the login item, enabled after the start but before the delay has
  // run out, so it must be asked about when the time comes.
  settings.remove("pillNudge.shown.openAtLogin");
  nextDay();
  auto third = started();
  loginItem = true;
  clock.advanceSeconds(21);
  EXPECT_TRUE(shown.empty());
  auto fourth = started();
  // Three launches were counted before this one. The fourth started with the login item already
  // enabled and leaves the number at 3.
  EXPECT_EQ(settings.integer("pillNudge.manualLaunches"), 3);
}

// --- Usage ---

TEST_F(NudgeCenterTest, WeeksMilestonesAndSummaryTexts) {
  auto centre = makeCentre();
  // An ISO week runs from Monday to Sunday and is not padded with a zero here. The offsets count
  // from Friday 30 January: -27 is in the year's first week, -33 still belongs to 2025, and 318 is
  // Monday 14 December.
  const std::pair<WallTime, const char*> weeks[] = {
      {nudgeInstant(), "2026-W5"},     {nudgeInstant(2), "2026-W5"}, // Sunday
      {nudgeInstant(3), "2026-W6"},                                  // Monday
      {nudgeInstant(-27), "2026-W1"},                                // Saturday 3 January
      {nudgeInstant(-33), "2025-W52"},                               // Sunday 28 December
      {nudgeInstant(318), "2026-W51"},
  };
  for (auto [time, id] : weeks)
    EXPECT_EQ(centre->isoWeekID(time), id);

  // The figures fit 40 words a minute, rounded down: 1,000 words give 25 minutes, 10,000 give 250
  // minutes or 4 whole hours, and 100,000 give 2,500 minutes or 41 whole hours.
  const std::tuple<int64_t, const char*, const char*> milestones[] = {
      {1000, "1,000 words spoken", "That's about 25 minutes of typing you didn't have to do."},
      {10000, "10,000 words spoken", "That's about 4 hours of typing you didn't have to do."},
      {50000, "50,000 words spoken", "That's about 20 hours of typing you didn't have to do."},
      {100000, "100,000 words spoken", "That's about 41 hours of typing you didn't have to do."},
  };
  for (auto [threshold, title, detail] : milestones) {
    const PillNudge n = NudgeCenter::milestoneNudge(threshold);
    EXPECT_EQ(n.title, title);
    EXPECT_EQ(n.detail, detail);
    EXPECT_EQ(n.buttonTitle, "Nice");
  }
  // The same 40 words a minute fit here: 130 words are 3.25 minutes and read as 3. The smallest
  // counts, 30 and 39, are less than a minute and still read as 1, in the singular.
  const std::pair<int64_t, const char*> weekly[] = {
      {30, "That's roughly 1 minute of typing you didn't have to do."},
      {39, "That's roughly 1 minute of typing you didn't have to do."},
      {40, "That's roughly 1 minute of typing you didn't have to do."},
      {80, "That's roughly 2 minutes of typing you didn't have to do."},
      {130, "That's roughly 3 minutes of typing you didn't have to do."},
  };
  for (auto [words, detail] : weekly)
    EXPECT_EQ(NudgeCenter::weeklySummaryNudge(words).detail, detail) << words;
  EXPECT_EQ(NudgeCenter::weeklySummaryNudge(1234).title, "1,234 words this week");
}

// Each word is followed by a space, so n gives exactly n words and the trailing space adds none.
std::string wordsText(int n) {
  std::string text;
  for (int i = 0; i < n; ++i)
    text += "word ";
  return text;
}

TEST_F(NudgeCenterTest, DictatedWordsKeepTheCountersAndReachMilestones) {
  auto centre = makeCentre();
  centre->recordDictatedWords(wordsText(900));
  EXPECT_EQ(settings.integer("pillNudge.totalWords"), 900);
  EXPECT_EQ(settings.string("pillNudge.weekId"), "2026-W5");
  EXPECT_EQ(settings.integer("pillNudge.weekWords"), 900);
  // Monday: a new week's count.
  clock.setWallNow(nudgeInstant(3));
  // The total goes on to 950, still short of the first milestone at 1,000, while the week's count
  // starts again at 50. That is why no nudge follows.
  centre->recordDictatedWords(wordsText(50));
  EXPECT_EQ(settings.string("pillNudge.weekId"), "2026-W6");
  EXPECT_EQ(settings.integer("pillNudge.weekWords"), 50);
  clock.advanceSeconds(2);
  EXPECT_TRUE(shown.empty());

  // Crossing 1,000 and 10,000 at once earns 10,000 only, 1.5 s later.
  centre->recordDictatedWords(wordsText(9100));
  // The total went from 950 to 10,050 in one take, past two milestones. The nudge is looked for on
  // either side of 1.5 s, at 1.4 s and at 1.6 s.
  clock.advanceSeconds(1.4);
  EXPECT_TRUE(shown.empty());
  clock.advanceSeconds(0.2);
  EXPECT_EQ(titles(), std::vector<std::string>{"10,000 words spoken"});
  EXPECT_EQ(settings.integer("pillNudge.milestoneReached"), 10000);

  // A refused milestone is offered again after the next take with words.
  nextDay();
  panelVisible = true;
  centre->recordDictatedWords(wordsText(40000));
  clock.advanceSeconds(2);
  EXPECT_EQ(shown.size(), 1u);
  panelVisible = false;
  // The take before brought the total to 50,050 while the card was in the way. These two words
  // cross no new milestone, so the nudge can only come from the one still owed.
  centre->recordDictatedWords("and more");
  clock.advanceSeconds(2);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].title, "50,000 words spoken");
}

TEST_F(NudgeCenterTest, TheClockOffersRemindersAndTheFridaySummary) {
  auto centre = makeCentre();
  onboarded = false; // the summary does not wait for setup
  // A Friday that already had another nudge skips that week's summary.
  clock.setWallNow(nudgeInstant(-7, 9));
  centre->recordDictatedWords(wordsText(20));
  // This uses up that Friday's one nudge, so the evaluation at 17:00 is held back by the daily
  // limit. On Saturday the limit is gone, but the summary is not made up for.
  centre->present(NudgeCenter::nudge(PillNudgeKind::holdFn), false);
  clock.setWallNow(nudgeInstant(-7, 17));
  centre->evaluate();
  clock.setWallNow(nudgeInstant(-6, 17)); // Saturday
  centre->evaluate();
  EXPECT_EQ(titles(),
            std::vector<std::string>{"Hold " + HotkeyNames::current().fn() + " and talk"});
  shown.clear();
  // Friday before 16:00: nothing; from 16:00 the week's words.
  clock.setWallNow(nudgeInstant(0, 9));
  centre->recordDictatedWords(wordsText(130));
  clock.setWallNow(nudgeInstant(0, 15.99));
  centre->evaluate();
  EXPECT_TRUE(shown.empty());
  clock.setWallNow(nudgeInstant(0, 16));
  centre->evaluate();
  // The second call at the same time must add nothing, since the week's summary has been given.
  centre->evaluate();
  EXPECT_EQ(titles(), std::vector<std::string>{"130 words this week"});
  EXPECT_EQ(settings.string("pillNudge.shown.weeklySummaryWeek"), "2026-W5");
  // Next Friday: last week's words do not count.
  clock.setWallNow(nudgeInstant(7, 17));
  shown.clear();
  onboarded = false;
  centre->evaluate();
  EXPECT_TRUE(shown.empty()); // and no reminder before setup is finished

  // Seven days without words: "Been a week" once; fourteen: the last nudge once.
  onboarded = true;
  // The last words were dictated on day 0 at 09:00, so this is just over seven days later. Ten
  // o'clock is also before the Friday summary's time, which leaves the lapse reminder alone.
  clock.setWallNow(nudgeInstant(7, 10));
  centre->evaluate();
  centre->evaluate();
  clock.setWallNow(nudgeInstant(8, 10));
  centre->evaluate();
  EXPECT_EQ(titles(), std::vector<std::string>{"Been a week"});
  EXPECT_EQ(settings.integer("pillNudge.lapseStage"), 1);
  clock.setWallNow(nudgeInstant(14, 10));
  centre->evaluate();
  // Twenty days away is well past the second limit, but both reminders have been given, so the
  // list stays at two.
  clock.setWallNow(nudgeInstant(20, 10));
  centre->evaluate();
  EXPECT_EQ(titles(), (std::vector<std::string>{"Been a week", "Still here when you need it"}));
  // A take with words starts over; away 14 days without "Been a week" goes straight to the last.
  centre->recordDictatedWords("back again");
  EXPECT_EQ(settings.integer("pillNudge.lapseStage"), 0);
  // The last words came on day 20, so 15 days have gone by without an evaluation in between. The
  // stage goes from 0 straight to 2, and the first reminder is left out.
  clock.setWallNow(nudgeInstant(35, 10));
  centre->evaluate();
  EXPECT_EQ(shown.back().title, "Still here when you need it");
  EXPECT_EQ(settings.integer("pillNudge.lapseStage"), 2);
}

TEST_F(NudgeCenterTest, TheMorningReminderKeepsAStreakGoingOnceADay) {
  auto centre = makeCentre();
  clock.setWallNow(nudgeInstant(-1, 18));
  centre->recordDictatedWords("yesterday's words");
  // Before nine, nothing; from nine, the reminder once; not again that day.
  clock.setWallNow(nudgeInstant(0, 8.99));
  // The question is put at 08:59:24 without evaluating, so it shows nothing and leaves the day's
  // nudge free for nine o'clock.
  EXPECT_FALSE(centre->remindsThisMorning());
  clock.setWallNow(nudgeInstant(0, 9));
  centre->evaluate();
  centre->evaluate();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, PillNudgeKind::morningReminder);
  EXPECT_EQ(shown[0].title, "Keep your streak going");
  EXPECT_EQ(shown[0].detail, "Hold " + HotkeyNames::current().fn() +
                                 " in any text box and say a few words, and today counts too.");
  shown.clear();
  // A day that already has a dictation, the afternoon, a week away (the lapse reminders' turn),
  // the setting turned off and an unfinished setup get none.
  struct Case {
    const char* name;
    double usedDaysAgo, hour;
    bool on, onboarded;
  };
  // Each row breaks one condition and keeps the others. The second row, for instance, was used a
  // day ago with the setting on and setup finished, and fails only because 12:00 is no longer
  // morning.
  const Case cases[] = {{"used today", 0, 10, true, true},
                        {"afternoon", 1, 12, true, true},
                        {"a week away", 7, 10, true, true},
                        {"turned off", 1, 10, false, true},
                        {"setup unfinished", 1, 10, true, false}};
  int day = 10;
  for (const Case& c : cases) {
    // Each row gets days of its own, starting with day 15, so the nudge shown on day 0 does not
    // count as that day's.
    day += 5;
    settings.set("pillNudge.lastUseDate",
                 SettingsStore::Date{nudgeInstant(day - int(c.usedDaysAgo), 8)});
    settings.set("onboardingStreakMorningReminder", c.on);
    onboarded = c.onboarded;
    clock.setWallNow(nudgeInstant(day, c.hour));
    EXPECT_FALSE(centre->remindsThisMorning()) << c.name;
  }
  settings.set("onboardingStreakMorningReminder", true);
  onboarded = true;
  clock.setWallNow(nudgeInstant(day, 11.5));
  // The last use was three calendar days ago, at 20:00, and the reminder is still due at 11:30. It
  // does not require words from the day before, while seven days away was refused above.
  settings.set("pillNudge.lastUseDate", SettingsStore::Date{nudgeInstant(day - 3, 20)});
  EXPECT_TRUE(centre->remindsThisMorning());
}

TEST_F(NudgeCenterTest, TheClockRunsSixtySecondsAfterTheStartThenEveryFifteenMinutes) {
  // Set before the start, so the first check at 60 s already finds eight days without words.
  settings.set("pillNudge.lastUseDate", SettingsStore::Date{nudgeInstant(-8)});
  auto centre = started();
  clock.advanceSeconds(59);
  EXPECT_TRUE(shown.empty());
  clock.advanceSeconds(1);
  EXPECT_EQ(titles(), std::vector<std::string>{"Been a week"});
  settings.set("pillNudge.lastUseDate", SettingsStore::Date{nudgeInstant(-15)});
  nextDay();
  // The total is now 60 + 899 = 959 s. If the fifteen minutes were counted from the first check at
  // 60 s, the next one would come at 960 s, so the second nudge here shows that they count from
  // the start.
  clock.advanceSeconds(899);
  EXPECT_EQ(shown.size(), 2u); // 959 s after the start: the tick at 900 s ran
  EXPECT_EQ(shown.back().title, "Still here when you need it");
}

TEST(WordCount, PiecesBetweenWhiteSpaceWithALetterOrNumber) {
  // Only white space separates, so "hello,world" is one word and so is a Japanese sentence written
  // without spaces, while a no-break space does split. Dashes, dots and emoji standing alone count
  // for nothing, but "42%" counts because of its digits.
  const std::pair<const char*, size_t> cases[] = {
      {"", 0},
      {" \t\n\u00a0\u2003", 0},
      {"Hello, world!", 2},
      {"don't", 1},
      {"well-known", 1},
      {"hello,world", 1},
      {"a \u2014 b \u2026 c", 3},
      {"\u2014 \u2026 42%", 1},
      {"3 \xF0\x9F\x98\x80 go", 2},
      {"\u4eca\u65e5\u306f\u3044\u3044\u5929\u6c17", 1},
      {"one\ntwo\r\nthree\u2029four", 4},
      {"  lead and trail  ", 3},
      {"no\u00a0break", 2},
  };
  for (auto [text, words] : cases)
    EXPECT_EQ(countWords(text), words) << text;
}

} // namespace
} // namespace orv
