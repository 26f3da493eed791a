/*
 * Checks where notice cards appear, how long they stay and what their buttons run, along with the
 * gate texts and the stored e-mail verification deadline. The controllers get a manual clock,
 * scripted screens and one scripted panel from a shared rig, so a test moves time and the pointer
 * by hand and reads the frames and fades that the panel recorded. A fade does not end by itself: a
 * test calls finishFade and then runPending before it expects the panel hidden and the model
 * empty. The rig is declared before the controller in each test, because the controller keeps
 * using the rig's clock, screens and callbacks.
 */
#include "app/notices/DictationGateNoticeController.h"
#include "app/notices/PillNudgeController.h"
#include "app/notices/tests/ScriptedNoticePanels.h"
#include "app/state/EmailVerificationState.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "platform/hotkeys/HotkeyNames.h"
#include "platform/screens/ScriptedScreens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace orv;
using namespace orv::testing;

namespace {

// Two displays side by side, the left one primary: 1440 x 900 and 1920 x 1080, each with a
// 24-point top panel and a 40-point bottom panel.
struct NoticeRig {
  NoticeRig() {
    Screen left = ScriptedScreens::make(0, 0, 1440, 900, 32, 1);
    Screen right = ScriptedScreens::make(1440, 0, 1920, 1080, 0, 2);
    // Raising the bottom edge by 40 and cutting the height by the same 40 leaves the top edge
    // where it was, since y grows upwards here.
    for (Screen* s : {&left, &right}) {
      s->visibleFrame.y += 40;
      s->visibleFrame.height -= 40;
    }
    screens.setScreens({left, right});
    screens.setPointer({100, 100});
  }
  // The lambdas read the rig when they are called, so a test can change reduceMotion at any time
  // before the fade it wants to affect. panelsMade counts the calls for a panel, which lets a test
  // show that one panel is reused.
  NoticePresenter::Environment presenter() {
    return {&clock, &screens, [this] { return reduceMotion; },
            [this] {
              ++panelsMade;
              return panel;
            }};
  }
  ManualClock clock;
  ScriptedScreens screens;
  bool reduceMotion = false;
  std::shared_ptr<ScriptedNoticePanel> panel = std::make_shared<ScriptedNoticePanel>();
  int panelsMade = 0;
};

// Kind and detail are the same for each nudge made here, so two of them with equal titles compare
// equal whatever their actions are. The equality check further down relies on this.
PillNudge nudgeOf(std::string title, PillNudgeAction action = PillNudgeAction::dismiss()) {
  return {PillNudgeKind::holdFn, Sticker::bolt, "keyboard", std::move(title), "detail", "OK",
          std::move(action)};
}

} // namespace

TEST(NoticePlacement, BottomCentreOfTheUsableAreaOfTheScreenUnderThePointer) {
  NoticeRig rig;
  struct Row {
    ScreenPoint pointer;
    ScreenRect frame;
  };
  // The panel is 440 wide. On the left display it starts at (1440 - 440) / 2 = 500, and on the
  // right one at 1440 + (1920 - 440) / 2 = 2180. Both bottoms are at 103, which is 63 above the
  // usable area's lower edge at 40.
  const std::vector<Row> rows = {
      // left: centred, the card 83 above the bottom panel, clear of the pill under it
      {{100, 100}, {500, 103, 440, 124}},
      {{2000, 500}, {2180, 103, 440, 124}}, // right display
      {{-50, 5000}, {500, 103, 440, 124}},  // on no screen: the main screen
  };
  for (const auto& row : rows) {
    rig.screens.setPointer(row.pointer);
    EXPECT_EQ(NoticePresenter::frameOn(rig.screens), row.frame);
  }
  // A usable area narrower than the panel keeps its left edge inside it.
  rig.screens.setScreens({ScriptedScreens::make(0, 0, 300, 100, 0, 1)});
  rig.screens.setPointer({10, 10});
  // The expected panel runs from -140 to 300, so it ends at the screen's right edge, and its top
  // is at -48 + 124 = 76.
  EXPECT_EQ(NoticePresenter::frameOn(rig.screens), (ScreenRect{-140, -48, 440, 124}));
  rig.screens.setScreens({});
  EXPECT_EQ(NoticePresenter::frameOn(rig.screens), std::nullopt);
}

TEST(PillNudgeController, ShowStaysEightSecondsFromTheLatestShowAndFadesOnce) {
  NoticeRig rig;
  PillNudgeController nudges({rig.presenter(), {}});
  nudges.show(nudgeOf("Hold Fn"));
  EXPECT_EQ(rig.panel->fadeIns, std::vector<double>{0.15});
  ASSERT_EQ(rig.panel->frames.size(), 1u);
  EXPECT_EQ(rig.panel->frames[0].x, 500);

  // The pointer moves to the other display while the first nudge is up, so the next show has to
  // work out the frame again and not only swap the text.
  rig.clock.advanceSeconds(5);
  rig.screens.setPointer({2000, 500});
  nudges.show(nudgeOf("Try a double tap"));
  EXPECT_EQ(rig.panel->fadeIns.size(), 1u) << "replaced in place";
  ASSERT_EQ(rig.panel->frames.size(), 2u);
  EXPECT_EQ(rig.panel->frames[1].x, 2180) << "moved to the screen now under the pointer";
  EXPECT_EQ(nudges.model().nudge()->title, "Try a double tap");

  // The first show alone would have ended at 8 s. No fade by 12.9 s means that the second show, at
  // 5 s, started the stay again, and the fade then comes at 5 + 8 = 13 s.
  rig.clock.advanceSeconds(7.9);
  EXPECT_TRUE(rig.panel->fadeOuts.empty());
  rig.clock.advanceSeconds(0.1);
  EXPECT_EQ(rig.panel->fadeOuts, std::vector<double>{0.15});
  EXPECT_TRUE(nudges.model().nudge()) << "kept until the fade has ended";
  // Ending the fade and running the clock are separate steps, so the model can be seen to keep its
  // nudge right up to the end of the fade. Clearing it earlier would empty the card while it is
  // still visible.
  rig.panel->finishFade();
  rig.clock.runPending();
  EXPECT_FALSE(rig.panel->visible);
  EXPECT_FALSE(nudges.model().nudge());

  nudges.show(nudgeOf("Again"));
  EXPECT_EQ(rig.panel->fadeIns.size(), 2u) << "the next nudge fades in again";
  EXPECT_EQ(rig.panelsMade, 1) << "one panel for the process";
}

TEST(PillNudgeController, ReduceMotionFadesAtOnce) {
  NoticeRig rig;
  // With reduced motion both fades are still requested, with a length of 0, so showing and
  // dismissing follow the same path as before.
  rig.reduceMotion = true;
  PillNudgeController nudges({rig.presenter(), {}});
  nudges.show(nudgeOf("Hold Fn"));
  nudges.dismiss();
  EXPECT_EQ(rig.panel->fadeIns, std::vector<double>{0});
  EXPECT_EQ(rig.panel->fadeOuts, std::vector<double>{0});
}

TEST(PillNudgeController, ANudgeShownWhileTheLastFadesOutComesBack) {
  NoticeRig rig;
  PillNudgeController nudges({rig.presenter(), {}});
  nudges.show(nudgeOf("One"));
  nudges.dismiss();
  // The panel is already on its way out, so this show fades in again, unlike a replacement in
  // place. The end of the earlier fade must then change nothing, or it would hide the second nudge
  // and clear its text.
  nudges.show(nudgeOf("Two"));
  rig.panel->finishFade(); // dropped by the fade-in
  rig.clock.runPending();
  EXPECT_TRUE(rig.panel->visible);
  EXPECT_EQ(nudges.model().nudge()->title, "Two");
  EXPECT_EQ(rig.panel->fadeIns.size(), 2u);
}

TEST(PillNudgeController, ButtonClosesAndRunsItsActionAtOnce) {
  NoticeRig rig;
  std::vector<std::string> ran;
  // The login callback captures this by reference and returns its current value, so setting it
  // later turns the same controller's registration from a success into a failure.
  std::optional<std::string> loginFailure;
  PillNudgeController::Actions actions{[&](const std::string& url) { ran.push_back("url " + url); },
                                       [&](const std::string& uid) { ran.push_back("mic " + uid); },
                                       [&] { ran.push_back("activate"); },
                                       [&] {
                                         ran.push_back("login");
                                         return loginFailure;
                                       }};
  PillNudgeController nudges({rig.presenter(), actions});
  std::vector<std::string> lines;
  // The sink is shared by the whole process and writes to a local vector, so it has to be replaced
  // before the test returns.
  Log::setSink([&](const std::string& line) { lines.push_back(line); });

  struct Row {
    PillNudgeAction action;
    std::vector<std::string> runs;
  };
  const std::vector<Row> rows = {
      {PillNudgeAction::openURL("settings://sound"), {"url settings://sound"}},
      {PillNudgeAction::useMicrophone("usb-1"), {"mic usb-1"}},
      {PillNudgeAction::openMainWindow(), {"activate"}},
      {PillNudgeAction::enableLoginItem(), {"login"}},
      {PillNudgeAction::dismiss(), {}},
  };
  for (const auto& row : rows) {
    ran.clear();
    nudges.show(nudgeOf("Tip", row.action));
    rig.clock.advanceSeconds(1);
    nudges.performAction();
    EXPECT_EQ(ran, row.runs);
    EXPECT_TRUE(rig.panel->pendingFade) << "the action does not wait for the fade";
    // One second has passed since the show, so another ten go well beyond the eight-second stay. A
    // timer left running would request a second fade-out here.
    rig.clock.advanceSeconds(10);
    EXPECT_EQ(rig.panel->fadeOuts.size(), 1u) << "the stay was cancelled";
    rig.panel->finishFade();
    rig.clock.runPending();
    // Each row expects one fade-out of its own, so the record starts empty for the next one.
    rig.panel->fadeOuts.clear();
  }
  EXPECT_TRUE(lines.empty());

  // A failed registration says why; the desktop has no login-items page to open.
  loginFailure = "read-only folder";
  nudges.show(nudgeOf("Open at login", PillNudgeAction::enableLoginItem()));
  nudges.performAction();
  EXPECT_EQ(lines, std::vector<std::string>{
                       "[PillNudge] Login item registration failed: read-only folder"});
  Log::setSink({});

  // With no nudge the button only closes.
  rig.panel->finishFade();
  // The failed login nudge is faded out completely first, so the press below finds no nudge whose
  // action it could run.
  rig.clock.runPending();
  ran.clear();
  nudges.performAction();
  EXPECT_TRUE(ran.empty());
}

TEST(PillNudgeKind, RawValuesAreTheCaseNames) {
  EXPECT_EQ(rawValue(PillNudgeKind::clipboardFallback), "clipboardFallback");
  EXPECT_EQ(pillNudgeKind("silentTakes"), PillNudgeKind::silentTakes);
  // The lookup is case-sensitive: the lower-case f makes this an unknown name, which gives no
  // value instead of the nearest kind.
  EXPECT_EQ(pillNudgeKind("holdfn"), std::nullopt);
  // Equal by kind, title and detail only.
  EXPECT_EQ(nudgeOf("A", PillNudgeAction::dismiss()),
            nudgeOf("A", PillNudgeAction::openMainWindow()));
}

TEST(DictationGateNoticeCopy, OnlySignedOutAndUnfinishedSetupHaveANotice) {
  auto signedOut = DictationGateNoticeCopy::of(DictationGate::signedOut);
  // The assertion ends the test if there is no notice, so the optional is not dereferenced while
  // empty.
  ASSERT_TRUE(signedOut);
  EXPECT_EQ(*signedOut,
            (DictationGateNoticeCopy{Sticker::note, "person.crop.circle", "Sign in to dictate",
                                     "Your notes and styles live in your account.", "Sign in"}));
  auto setup = DictationGateNoticeCopy::of(DictationGate::setupIncomplete);
  ASSERT_TRUE(setup);
  EXPECT_EQ(*setup, (DictationGateNoticeCopy{Sticker::list, "checklist", "Finish setup first",
                                             HotkeyNames::current().fn() +
                                                 " goes live the moment onboarding is done.",
                                             "Open setup"}));
  for (auto gate : {DictationGate::allowed, DictationGate::hotkeyDisabled, DictationGate::busy,
                    DictationGate::emailUnverified})
    EXPECT_EQ(DictationGateNoticeCopy::of(gate), std::nullopt) << dictationGateName(gate);
}

TEST(DictationGateNoticeController, TextsChangeInPlaceWithOneCueAndStayFourSeconds) {
  NoticeRig rig;
  int cues = 0, activations = 0;
  DictationGateNoticeController notice({rig.presenter(), [&] { ++cues; }, [&] { ++activations; }});
  notice.show(DictationGate::signedOut);
  EXPECT_EQ(cues, 1);
  EXPECT_EQ(notice.model().copy()->title, "Sign in to dictate");

  rig.clock.advanceSeconds(3);
  // Gates without a notice leave the one on screen alone, its time included.
  for (auto gate : {DictationGate::allowed, DictationGate::hotkeyDisabled, DictationGate::busy,
                    DictationGate::emailUnverified})
    notice.show(gate);
  EXPECT_EQ(notice.currentGate(), DictationGate::signedOut);
  notice.show(DictationGate::setupIncomplete);
  EXPECT_EQ(cues, 1) << "no second cue";
  EXPECT_EQ(rig.panel->fadeIns.size(), 1u) << "no second fade";
  EXPECT_EQ(notice.model().copy()->title, "Finish setup first");
  EXPECT_EQ(notice.currentGate(), DictationGate::setupIncomplete);

  // The second notice came at 3 s, so this check is at 6.9 s. A stay counted from the first notice
  // would have ended at 4 s, and one counted from the second ends at 7 s.
  rig.clock.advanceSeconds(3.9);
  EXPECT_TRUE(rig.panel->fadeOuts.empty()) << "4 s from the second show";
  rig.clock.advanceSeconds(0.1);
  ASSERT_EQ(rig.panel->fadeOuts.size(), 1u);
  rig.panel->finishFade();
  rig.clock.runPending();
  EXPECT_FALSE(notice.model().copy());
  EXPECT_FALSE(notice.currentGate());

  notice.show(DictationGate::signedOut);
  EXPECT_EQ(cues, 2) << "a new notice sounds again";
  EXPECT_EQ(rig.panel->fadeIns.size(), 2u);

  // The press requests the second fade-out itself. The ten seconds that follow exceed the
  // four-second stay, so a timer still running would add a third.
  notice.performAction();
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(rig.panel->fadeOuts.size(), 2u);
  rig.clock.advanceSeconds(10);
  EXPECT_EQ(rig.panel->fadeOuts.size(), 2u) << "the button cancelled the stay";
}

// A notice with buttons of its own runs the one pressed, once, in place of bringing the
// application forward, and closes; the next notice without them brings the application
// forward again, and its other button does nothing but close it.
TEST(DictationGateNoticeController, ANoticesOwnButtonsRunOnceInsteadOfActivating) {
  NoticeRig rig;
  int activations = 0, copies = 0, pastes = 0;
  DictationGateNoticeController notice({rig.presenter(), [] {}, [&] { ++activations; }});
  const auto show = [&] {
    notice.showNotice(
        DictationGateNoticeCopy::mayNotHavePasted(), [&] { ++copies; }, [&] { ++pastes; });
  };
  show();
  EXPECT_EQ(notice.model().copy()->title, "May not have been pasted");
  EXPECT_EQ(notice.model().copy()->actionTitle, "Copy");
  EXPECT_EQ(notice.model().copy()->otherActionTitle, "Paste");
  notice.performAction();
  notice.performOtherAction(); // the notice is going: its actions went with it
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(pastes, 0);
  EXPECT_EQ(activations, 0);
  EXPECT_EQ(rig.panel->fadeOuts.size(), 1u) << "the button closes the notice";
  rig.panel->finishFade();
  rig.clock.runPending();

  show();
  notice.performOtherAction();
  // The notice's own actions went with the first press, so this one falls back to bringing the
  // application forward. That is why activations rises while copies stays at 1.
  notice.performAction();
  EXPECT_EQ(pastes, 1);
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(activations, 1) << "no notice of its own was left: the application comes forward";
  rig.panel->finishFade();
  rig.clock.runPending();

  show();
  notice.show(DictationGate::signedOut); // replaces it in place
  // The replaced notice must take its callbacks with it. The other button now runs nothing, the
  // main one activates the application, and both counters stay at 1.
  notice.performOtherAction();
  notice.performAction();
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(pastes, 1);
  EXPECT_EQ(activations, 2);
}

TEST(EmailVerificationState, OverdueOnlyForAStoredFalseWithAPassedDeadline) {
  // The process id in the name keeps test processes running at the same time from sharing a
  // settings file.
  auto path = std::filesystem::temp_directory_path() /
              ("orv-notices-flags-" + std::to_string(::getpid()) + ".json");
  SettingsStore settings(path);
  const double now = 1'800'000'000;
  const WallTime wallNow = std::chrono::system_clock::from_time_t(time_t(now));
  struct Row {
    const char* name;
    std::optional<bool> verified;
    std::optional<double> deadline;
    bool overdue;
  };
  // The limit is inclusive: a deadline equal to the current time is already overdue, while one a
  // second ahead is not. A stored 0 counts as no deadline, although as a time it would have passed
  // long ago.
  const std::vector<Row> rows = {
      {"nothing stored", std::nullopt, std::nullopt, false},
      {"verified, deadline passed", true, now - 10, false},
      {"unverified, no deadline", false, std::nullopt, false},
      {"unverified, deadline 0", false, 0, false},
      {"unverified, deadline now", false, now, true},
      {"unverified, deadline passed", false, now - 1, true},
      {"unverified, deadline ahead", false, now + 1, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Both keys are removed first because a row without a value means an absent key; a value left
    // by the row before would otherwise decide the result.
    settings.remove("currentUserEmailVerified");
    settings.remove("currentUserVerificationDeadline");
    if (row.verified)
      settings.set("currentUserEmailVerified", *row.verified);
    if (row.deadline)
      settings.set("currentUserVerificationDeadline", *row.deadline);
    EXPECT_EQ(isEmailVerificationWindowExpired(settings, wallNow), row.overdue);
  }
  // A record without the flag stores true; one without a deadline removes the key.
  saveEmailVerificationState(std::nullopt, std::nullopt, settings);
  EXPECT_EQ(settings.boolean("currentUserEmailVerified"), true);
  // The last row stored a deadline one second ahead, so finding none here shows that saving
  // without a deadline removed it.
  EXPECT_FALSE(settings.number("currentUserVerificationDeadline"));
  EXPECT_TRUE(isCurrentUserOnboardingComplete(settings)) << "absent counts as complete";
  std::filesystem::remove(path);
}
