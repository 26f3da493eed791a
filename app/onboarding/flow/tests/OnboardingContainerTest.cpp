/*
 * Exercises the onboarding model, its texts, window geometry and placement readers against
 * scripted platform services and hand-driven clocks. The fixture owns the fakes and make() builds
 * a model on them, so a test can change a fake after building the model and watch it react.
 * Background work waits on one clock and main-thread work on another, so a microphone answer
 * arrives only once both have run, worker first. Settings live in a real file in a temporary
 * folder that is new for each test.
 */
#include "app/onboarding/flow/DictationPlacement.h"
#include "app/onboarding/flow/OnboardingContainerModel.h"
#include "app/onboarding/flow/OnboardingGeometry.h"
#include "app/onboarding/flow/OnboardingStepTexts.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/screens/ScriptedScreens.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace orv {
namespace {

using Step = OnboardingStep;

// mkdtemp replaces the XXXXXX in place, so it needs a writable string, and that same string holds
// the real folder name afterwards. A failure throws while the fixture is being built, so no test
// body runs without its folder.
std::filesystem::path freshOnboardingFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orv-onboarding-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Member order matters: settings builds its path from folder, so folder has to be declared first.
// Models are locals of a test body and are destroyed before the fixture, which the callback
// capturing this in make() relies on.
class OnboardingContainerTest : public testing::Test {
protected:
  // The common start is one notched screen and no accessibility trust. Tests that need something
  // else change the fakes themselves, before or after they build a model.
  OnboardingContainerTest() {
    notched(true);
    accessibility.setTrusted(false);
  }
  ~OnboardingContainerTest() override {
    // The error_code overload keeps a failed removal from throwing, which inside a destructor
    // would end the whole test process.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // Replaces the whole screen list with one 1440 by 900 screen whose notch is 32 high, or 0 for
  // none.
  void notched(bool on) {
    screens.setScreens({ScriptedScreens::make(0, 0, 1440, 900, on ? 32 : 0, 1)});
  }

  // By default this is a first run with a sign-in action and no dismiss action. Passing {} gives
  // an empty function, which is how tests say that an action is absent.
  std::unique_ptr<OnboardingContainerModel> make(
      bool isReplay = false, std::function<void()> onSignIn = [] {},
      std::function<void()> onDismiss = {}) {
    // The same clock goes in twice, as the source of time and as the main executor, while worker
    // takes the background probes. The last entry counts the calls instead of launching a real
    // settings program.
    OnboardingContainerModel::Environment env{
        settings, screens, audio, accessibility, workspace, clock, clock, worker, [this] {
          ++settingsOpened;
          return true;
        }};
    return std::make_unique<OnboardingContainerModel>(env, isReplay, std::move(onSignIn),
                                                      std::move(onDismiss));
  }

  // Lets the background probe answer and the main executor take the answer.
  void settle() {
    // The worker has to run first, because the probe's answer is only queued on the main clock
    // once the probe has run. In the other order the answer would still be waiting when the test
    // checks the model.
    worker.runPending();
    clock.runPending();
  }

  std::filesystem::path folder = freshOnboardingFolder();
  SettingsStore settings{folder / "settings.json"};
  ScriptedScreens screens;
  ScriptedAudioSystem audio;
  ScriptedAccessibility accessibility;
  ScriptedWorkspace workspace;
  ManualClock clock;
  ManualClock worker;
  int settingsOpened = 0;
};

// Raw step 1 is the placement step, which exists only for screens with a notch. Without one,
// Continue from 0 lands on 2 and Back from 2 lands on 0. A jump can still reach step 1, and from
// there both directions lead out of it. The ends hold: Back from 0 stays at 0 and Continue from 9
// stays at 9.
TEST_F(OnboardingContainerTest, ContinueAndBackFromEveryStepWithAndWithoutANotch) {
  struct Row {
    bool notch;
    int from;
    int next;
    int previous;
  };
  const Row rows[] = {{true, 0, 1, 0},  {true, 1, 2, 0},  {true, 2, 3, 1},  {true, 3, 4, 2},
                      {true, 4, 5, 3},  {true, 5, 6, 4},  {true, 6, 7, 5},  {true, 7, 8, 6},
                      {true, 8, 9, 7},  {true, 9, 9, 8},  {false, 0, 2, 0}, {false, 1, 2, 0},
                      {false, 2, 3, 0}, {false, 3, 4, 2}, {false, 4, 5, 3}, {false, 5, 6, 4},
                      {false, 6, 7, 5}, {false, 7, 8, 6}, {false, 8, 9, 7}, {false, 9, 9, 8}};
  for (const Row& row : rows) {
    notched(row.notch);
    auto model = make();
    model->jumpToStep(row.from);
    // An error is set before each press, so the empty message afterwards proves that this press
    // cleared it, even at the ends where the step does not change.
    model->setErrorMessage("Something went wrong");
    model->goToNextStep();
    EXPECT_EQ(model->currentStep(), row.next) << row.notch << " from " << row.from;
    EXPECT_EQ(model->errorMessage(), "");
    model->jumpToStep(row.from);
    model->setErrorMessage("Something went wrong");
    model->goToPreviousStep();
    EXPECT_EQ(model->currentStep(), row.previous) << row.notch << " back from " << row.from;
    EXPECT_EQ(model->errorMessage(), "");
  }
}

TEST_F(OnboardingContainerTest, NotchIsAskedAtEveryPress) {
  auto model = make();
  // The model was built while the screen had a notch, so skipping to dictate shows that the answer
  // is not kept from construction. Going back with the notch restored then stops at placement
  // instead of the first step.
  notched(false);
  model->goToNextStep();
  EXPECT_EQ(model->step(), Step::dictate);
  notched(true);
  model->goToPreviousStep();
  EXPECT_EQ(model->step(), Step::placement);
}

// The lookup yields nothing outside 0 to 9, while the model turns that into perms, so a step
// number from elsewhere cannot leave it without a step.
TEST_F(OnboardingContainerTest, RawValuesOutsideTheListReadAsPerms) {
  EXPECT_FALSE(onboardingStepFromRaw(10));
  EXPECT_FALSE(onboardingStepFromRaw(-1));
  EXPECT_EQ(onboardingStepFromRaw(9), Step::account);
  EXPECT_EQ(allOnboardingSteps().size(), 10u);
  auto model = make();
  model->jumpToStep(10);
  EXPECT_EQ(model->step(), Step::perms);
  model->jumpToStep(-1);
  EXPECT_EQ(model->step(), Step::perms);
}

// Being a replay or having a dismiss action is each enough to show the exit button, and with
// neither it is hidden. Exiting without an action leaves the step where it was.
TEST_F(OnboardingContainerTest, ExitReplayCallsOnDismissOnlyWhenSet) {
  auto without = make(true, {}, {});
  without->jumpToStep(4);
  without->exitReplay();
  EXPECT_EQ(without->currentStep(), 4);
  EXPECT_TRUE(without->showsExitButton());
  int dismissed = 0;
  auto with = make(false, {}, [&] { ++dismissed; });
  with->exitReplay();
  EXPECT_EQ(dismissed, 1);
  EXPECT_TRUE(with->showsExitButton());
  EXPECT_FALSE(make()->showsExitButton());
}

// The meeting mode starts at a call, is kept across steps and announces only real changes.
TEST_F(OnboardingContainerTest, MeetingModeLivesInTheContainer) {
  auto model = make();
  EXPECT_EQ(model->meetingMode(), OnboardingMeetingMode::call);
  int changes = 0;
  // Connected after the model is built, so only the two calls below can count. The second sets the
  // same mode again and must stay silent, which leaves the total at 1.
  model->changed.connect([&] { ++changes; });
  model->setMeetingMode(OnboardingMeetingMode::inRoom);
  model->setMeetingMode(OnboardingMeetingMode::inRoom);
  EXPECT_EQ(changes, 1);
  // The meeting step comes right before after, so one Back returns to it with the mode chosen
  // earlier.
  model->jumpToStep(static_cast<int>(OnboardingStep::after));
  model->goToPreviousStep();
  EXPECT_EQ(model->step(), OnboardingStep::meeting);
  EXPECT_EQ(model->meetingMode(), OnboardingMeetingMode::inRoom);
}

TEST_F(OnboardingContainerTest, ContinueFromStyleSavesTheChoicesAndKeepsOtherTones) {
  // This app is not among the four the style step covers. Its tone is there to show that saving
  // merges into the stored tones and does not replace them.
  AppStyleGuide::setTone(AppStyleGuide::Tone::direct, "com.example.Editor", settings);
  auto model = make(true);
  model->jumpToStep(4);
  model->goToPreviousStep(); // Back writes nothing
  EXPECT_FALSE(settings.contains(OnboardingStyleChoices::presetsKey));
  model->jumpToStep(4);
  model->goToNextStep();
  auto presets = settings.dictionary(OnboardingStyleChoices::presetsKey);
  ASSERT_TRUE(presets);
  // One Continue writes two dictionaries: presets by app name, and tones by the app's destination
  // key. WhatsApp's briefMate, for example, is stored as tone 3 and Gmail's professional as tone
  // 2, while the editor keeps its 4.
  EXPECT_EQ(presets->entries, nlohmann::json::parse(R"({"whatsApp":"briefMate",
      "gmail":"professional","slack":"friendly","notes":"asSaid"})"));
  auto tones = settings.dictionary(AppStyleGuide::toneKey);
  ASSERT_TRUE(tones);
  EXPECT_EQ(tones->entries, nlohmann::json::parse(R"({"net.whatsapp.WhatsApp":3,
      "mail.google.com":2,"com.tinyspeck.slackmacgap":0,"com.apple.Notes":1,
      "com.example.Editor":4})"));

  // A second save has to overwrite the first. Notes goes from asSaid to friendly, so its tone
  // changes from 1 to 0, and Slack goes from friendly to briefMate, so its tone changes from 0 to
  // 3.
  model->styleChoices().setPreset(OnboardingStyleApp::notes, OnboardingStylePreset::friendly);
  model->styleChoices().removePreset(OnboardingStyleApp::slack); // counts as briefMate
  model->jumpToStep(4);
  model->goToNextStep();
  presets = settings.dictionary(OnboardingStyleChoices::presetsKey);
  EXPECT_EQ(presets->entries["notes"], "friendly");
  EXPECT_EQ(presets->entries["slack"], "briefMate");
  tones = settings.dictionary(AppStyleGuide::toneKey);
  EXPECT_EQ(tones->entries["com.apple.Notes"], 0);
  EXPECT_EQ(tones->entries["com.tinyspeck.slackmacgap"], 3);
  EXPECT_EQ(tones->entries["com.example.Editor"], 4);
}

TEST_F(OnboardingContainerTest, TheMorningReminderAndTheNotificationsSwitchAgree) {
  auto model = make(true);
  // Continuing past the streak step with the reminder left on switches notifications on.
  model->jumpToStep(int(OnboardingStep::streak));
  EXPECT_TRUE(model->remindEachMorning());
  // The reminder reads as on although nothing has been stored for notifications yet, so showing
  // the step alone does not switch them on; Continue does.
  EXPECT_FALSE(settings.contains(OnboardingContainerModel::notificationsKey));
  model->goToNextStep();
  EXPECT_EQ(settings.boolean(OnboardingContainerModel::notificationsKey), true);
  EXPECT_EQ(settings.boolean(OnboardingContainerModel::remindEachMorningKey), true);
  // Turning the reminder off turns them off, and on again on.
  model->setRemindEachMorning(false);
  EXPECT_EQ(settings.boolean(OnboardingContainerModel::notificationsKey), false);
  // Passing the step again with the reminder off must leave notifications off. A Continue that
  // always wrote true would undo the user's choice here.
  model->jumpToStep(int(OnboardingStep::streak));
  model->goToNextStep();
  EXPECT_EQ(settings.boolean(OnboardingContainerModel::notificationsKey), false);
  model->setRemindEachMorning(true);
  EXPECT_EQ(settings.boolean(OnboardingContainerModel::notificationsKey), true);
}

// The raw names and tone numbers end up in the settings file, so changing one would alter the
// meaning of choices already saved. The numbers do not follow the order of the presets, and names
// match only in their exact case.
TEST_F(OnboardingContainerTest, StylePresetsCarryTheirLabelsAndStoredTones) {
  const std::tuple<OnboardingStylePreset, const char*, const char*, int> rows[] = {
      {OnboardingStylePreset::briefMate, "briefMate", "Brief mate", 3},
      {OnboardingStylePreset::friendly, "friendly", "Friendly", 0},
      {OnboardingStylePreset::professional, "professional", "Professional", 2},
      {OnboardingStylePreset::asSaid, "asSaid", "Just as I said it", 1}};
  for (auto [preset, raw, title, tone] : rows) {
    EXPECT_EQ(OnboardingStylePresets::rawValue(preset), raw);
    EXPECT_EQ(OnboardingStylePresets::fromRaw(raw), preset);
    EXPECT_EQ(OnboardingStylePresets::title(preset), title);
    EXPECT_EQ(static_cast<int>(OnboardingStylePresets::tone(preset)), tone);
  }
  EXPECT_FALSE(OnboardingStylePresets::fromRaw("BriefMate"));
  EXPECT_FALSE(OnboardingStyleApps::fromRaw("Gmail"));
}

TEST_F(OnboardingContainerTest, StyledTextSignsOnlyTheThreeGmailLetters) {
  using App = OnboardingStyleApp;
  using Preset = OnboardingStylePreset;
  int signedTexts = 0;
  // Each text is made once without a name and once with one. A difference may appear only in
  // Gmail, and only as the name added at the very end; texts that ignore the name come out equal
  // and are not counted.
  for (App app : OnboardingStyleApps::all())
    for (Preset preset : OnboardingStylePresets::all()) {
      std::string plain = OnboardingStyleApps::styledText(app, preset, "");
      std::string named = OnboardingStyleApps::styledText(app, preset, "Jo");
      EXPECT_FALSE(plain.empty());
      if (named != plain) {
        ++signedTexts;
        EXPECT_EQ(app, App::gmail);
        EXPECT_EQ(named, plain + "Jo");
        EXPECT_EQ(plain.substr(plain.size() - 2), ",\n"); // the sign-off and its line break
      }
    }
  EXPECT_EQ(signedTexts, 3);
  EXPECT_EQ(OnboardingStyleApps::styledText(App::gmail, Preset::professional, "Jo"),
            "Hi Sam,\n\nThe site call has been moved to 3pm today. Could you please send through "
            "the revised quote by Friday?\n\nKind regards,\nJo");
  EXPECT_EQ(OnboardingStyleApps::styledText(App::notes, Preset::professional, "Jo"),
            "Deck ideas\n\u2022 Photos from the Tauranga job\n\u2022 Price list");
  EXPECT_EQ(OnboardingStyleApps::styledText(App::whatsApp, Preset::asSaid, "Jo"),
            "Tell Verin running 10 late, site call moved to 3, can he grab the keys.");
  EXPECT_EQ(OnboardingStyleApps::styledText(App::slack, Preset::briefMate, ""),
            "Slab pour's Thursday now. Plumber's sorted.");
  EXPECT_EQ(OnboardingStyleApps::destinationKey(App::gmail), "mail.google.com");
}

TEST_F(OnboardingContainerTest, GeometryFollowsTheWindow) {
  // At this width the panel leaves 48 in each direction, so 1000 by 700 gives 952 by 652, split
  // evenly between stage and card. The wave bars take 0.24 of the panel height: 652 * 0.24 =
  // 156.48.
  auto g = OnboardingGeometry::forWindow(1000, 700);
  EXPECT_EQ(g.panelWidth, 952);
  EXPECT_EQ(g.panelHeight, 652);
  EXPECT_EQ(g.stageWidth, 476);
  EXPECT_EQ(g.cardWidth, 476);
  EXPECT_DOUBLE_EQ(g.waveBarsHeight(), 156.48);
  EXPECT_EQ(g.contentVerticalPadding(), 32);
  EXPECT_FALSE(g.compactLayout);

  auto wide = OnboardingGeometry::forWindow(860, 700);
  EXPECT_EQ(wide.panelWidth, 812);
  EXPECT_EQ(wide.stageWidth, 406);
  // One pixel below 860 the layout turns compact. The side margins shrink from 48 to 24 in total,
  // so the panel grows from 812 to 835, and the card takes all of it because there is no stage
  // column.
  auto narrow = OnboardingGeometry::forWindow(859, 700);
  EXPECT_TRUE(narrow.compactLayout);
  EXPECT_EQ(narrow.panelWidth, 835);
  EXPECT_EQ(narrow.stageWidth, 0);
  EXPECT_EQ(narrow.cardWidth, 835);
  // The stage gets the rounded half and the card the remainder, so 477 + 476 still adds up to 953
  // with no gap or overlap.
  auto odd = OnboardingGeometry::forWindow(1001, 700); // 953 / 2 rounds away from zero
  EXPECT_EQ(odd.stageWidth, 477);
  EXPECT_EQ(odd.cardWidth, 476);

  // The padding doubles exactly at a window height of 560.
  EXPECT_EQ(OnboardingGeometry::forWindow(1000, 559).contentVerticalPadding(), 16);
  EXPECT_EQ(OnboardingGeometry::forWindow(1000, 560).contentVerticalPadding(), 32);
  EXPECT_EQ(OnboardingGeometry::forWindow(700, 600).compactStageHeight(), 210);
  EXPECT_EQ(OnboardingGeometry::forWindow(700, 400).compactStageHeight(), 72);
  EXPECT_EQ(OnboardingGeometry::forWindow(700, 900).compactStageHeight(), 230);
  // The margins exceed this window, so the panel sizes stop at 0 instead of going negative, and
  // the wave bars keep their minimum of 150. A width that is not a number also ends as 0.
  auto tiny = OnboardingGeometry::forWindow(10, 10);
  EXPECT_EQ(tiny.panelWidth, 0);
  EXPECT_EQ(tiny.panelHeight, 0);
  EXPECT_EQ(tiny.waveBarsHeight(), 150);
  auto broken = OnboardingGeometry::forWindow(std::nan(""), 700);
  EXPECT_EQ(broken.panelWidth, 0);
}

TEST_F(OnboardingContainerTest, StepTextsAndDisplayName) {
  // A separate file keeps the hotkey settings apart from the fixture's own. The names object is
  // built once and reads the settings at each call, so the key changed further down shows up in
  // the next title without a new object.
  SettingsStore keySettings(folder / "keys.json");
  keySettings.set("hotkeyFnKey", std::string("XF86Fn"));
  const HotkeyNames keys(keySettings);
  EXPECT_EQ(OnboardingStepTexts::title(Step::streak, "", keys), "A little every day");
  EXPECT_EQ(OnboardingStepTexts::title(Step::streak, "Sam", keys), "A little every day, Sam");
  EXPECT_EQ(OnboardingStepTexts::title(Step::perms, "Sam", keys),
            "Allow two things to get started");
  EXPECT_EQ(OnboardingStepTexts::subtitle(Step::app, keys),
            "Hold Super and tap Fn, and it writes to suit the app you're in. Short in WhatsApp. "
            "Polished in Gmail.");
  keySettings.set("hotkeyFnKey", std::string("Control_R"));
  EXPECT_EQ(OnboardingStepTexts::title(Step::dictate, "", keys),
            "Tap Right Ctrl twice. Start talking.");
  // The account step is left out, so nothing is claimed here about its texts.
  for (Step step : allOnboardingSteps())
    if (step != Step::account) {
      EXPECT_FALSE(OnboardingStepTexts::title(step, "", keys).empty());
      EXPECT_FALSE(OnboardingStepTexts::subtitle(step, keys).empty());
    }
  EXPECT_EQ(OnboardingContainerModel::displayName(""), "Alex");
  EXPECT_EQ(OnboardingContainerModel::displayName("Sam"), "Sam");
}

TEST_F(OnboardingContainerTest, PlacementReadersTakeOnlyExactPillAsThePill) {
  EXPECT_FALSE(DictationPlacements::isPillPreferred(settings)); // absent
  // Only the exact stored text selects the pill. A missing value, other spellings, an empty string
  // and the integer 1 set further down all read as not preferred, without an error.
  for (const char* stored : {"notch", "", "Pill", "PILL", "x"}) {
    settings.set(DictationPlacements::settingsKey, std::string(stored));
    EXPECT_FALSE(DictationPlacements::isPillPreferred(settings)) << stored;
  }
  settings.set(DictationPlacements::settingsKey, std::string("pill"));
  EXPECT_TRUE(DictationPlacements::isPillPreferred(settings));
  settings.set(DictationPlacements::settingsKey, int64_t(1));
  EXPECT_FALSE(DictationPlacements::isPillPreferred(settings));
  EXPECT_EQ(DictationPlacements::fromRaw("pill"), DictationPlacement::pill);
  EXPECT_FALSE(DictationPlacements::fromRaw("Pill"));

  // No screens means no notch. In the last list only the third screen has one, which shows that
  // the search goes past the first screen.
  screens.setScreens({});
  EXPECT_FALSE(anyScreenHasNotch(screens));
  screens.setScreens(
      {ScriptedScreens::make(0, 0, 800, 600, 0, 1), ScriptedScreens::make(800, 0, 800, 600, 0, 2)});
  EXPECT_FALSE(anyScreenHasNotch(screens));
  screens.setScreens({ScriptedScreens::make(0, 0, 800, 600, 0, 1),
                      ScriptedScreens::make(800, 0, 800, 600, 0, 2),
                      ScriptedScreens::make(1600, 0, 800, 600, 30, 3)});
  EXPECT_TRUE(anyScreenHasNotch(screens));
}

TEST_F(OnboardingContainerTest, PollingFollowsThePermissionsOnlyOnThePermissionsStep) {
  auto model = make();
  model->start();
  // The first microphone answer comes from the probe that start() begins, so it is there before
  // any time has passed.
  settle();
  EXPECT_TRUE(model->micPermissionGranted());
  EXPECT_FALSE(model->micDenied());
  EXPECT_FALSE(model->hasAccessibility());

  accessibility.setTrusted(true); // a grant flips only its own flag, at the next tick
  // Polling ticks once a second. At 0.9 seconds the grant must still be unseen, and the next 0.1
  // completes the tick.
  clock.advanceSeconds(0.9);
  EXPECT_FALSE(model->hasAccessibility());
  clock.advanceSeconds(0.1);
  settle();
  EXPECT_TRUE(model->hasAccessibility());
  EXPECT_TRUE(model->micPermissionGranted());

  model->jumpToStep(static_cast<int>(Step::speed)); // a revoke elsewhere changes nothing
  audio.setAccessGranted(false);
  accessibility.setTrusted(false);
  clock.advanceSeconds(3);
  settle();
  EXPECT_TRUE(model->micPermissionGranted());
  EXPECT_TRUE(model->hasAccessibility());
  // Both permissions were revoked while another step was showing, so the model still holds the old
  // values. One tick after returning, it picks up both changes.
  model->jumpToStep(0);
  clock.advanceSeconds(1);
  settle();
  EXPECT_FALSE(model->micPermissionGranted());
  EXPECT_TRUE(model->micDenied());
  EXPECT_FALSE(model->hasAccessibility());
  EXPECT_EQ(settingsOpened, 0); // polling never opens settings
}

TEST_F(OnboardingContainerTest, DeniedMicrophoneRequestOpensTheSoundSettings) {
  audio.setAccessGranted(false);
  auto model = make();
  model->requestMicrophoneAccess();
  // The request only queues a probe, so the denial and the opening of the settings happen here and
  // not inside the call above.
  settle();
  EXPECT_TRUE(model->micDenied());
  EXPECT_FALSE(model->micPermissionGranted());
  EXPECT_EQ(settingsOpened, 1);
  // A granted answer clears the denial and opens nothing, so the count stays at 1.
  audio.setAccessGranted(true);
  model->requestMicrophoneAccess();
  settle();
  EXPECT_TRUE(model->micPermissionGranted());
  EXPECT_FALSE(model->micDenied());
  EXPECT_EQ(settingsOpened, 1);
}

// The stall is played by not running the worker. The request and five seconds of ticks all fall
// while the first probe is still unanswered.
TEST_F(OnboardingContainerTest, AStalledAudioSystemNeverBlocksAndProbesOneAtATime) {
  audio.setAccessGranted(false);
  auto model = make();
  model->start();
  model->requestMicrophoneAccess(); // joins the probe under way
  clock.advanceSeconds(5);          // the stalled probe holds; ticks start no new ones
  EXPECT_EQ(clock.runPending(), 0);
  EXPECT_FALSE(model->micDenied());
  // Exactly one job is waiting, although start(), the request and the ticks each had reason to
  // probe. Running it only queues the answer; the main clock has to run before the model changes.
  EXPECT_EQ(worker.runPending(), 1);
  clock.runPending();
  EXPECT_TRUE(model->micDenied());
  EXPECT_EQ(settingsOpened, 1); // the request waiting on the probe is answered by it
  model.reset();                // a late answer after the container went away is dropped
}

TEST_F(OnboardingContainerTest, AllowAccessibilityConsentsAndRequestsEveryTime) {
  auto model = make();
  // The second press repeats the trust request and opens the page again although consent is
  // already stored, so a user who closed the first one can get back to it.
  model->allowAccessibility();
  model->allowAccessibility();
  EXPECT_TRUE(settings.boolValue("autoPasteEnabled"));
  EXPECT_EQ(accessibility.trustRequests(), 2);
  EXPECT_EQ(workspace.openedURLs().size(), 2u);
  EXPECT_FALSE(model->hasAccessibility()); // only the polling notices the trust
}

TEST_F(OnboardingContainerTest, SignInPromptNeedsAnActionAndNoReplay) {
  EXPECT_TRUE(make(false, [] {})->showsSignInPrompt());
  EXPECT_FALSE(make(false, {})->showsSignInPrompt());
  EXPECT_FALSE(make(true, [] {})->showsSignInPrompt());
}

// A script named like the desktop's settings program is put alone on the PATH. It writes each
// argument on its own line, so the file shows exactly what was passed.
TEST_F(OnboardingContainerTest, SoundSettingsStartTheDesktopPaneWithFixedArguments) {
  auto bin = folder / "bin";
  std::filesystem::create_directories(bin);
  auto record = folder / "argv.txt";
  {
    // The block closes the stream, so the script is complete on disk before it is run. It writes
    // to a .part file and renames it, so the wait below never finds a half-written record. mv has
    // a full path because the PATH no longer leads to it.
    std::ofstream script(bin / "gnome-control-center");
    script << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << record.string()
           << ".part'\n"
           << "/bin/mv '" << record.string() << ".part' '" << record.string() << "'\n";
  }
  std::filesystem::permissions(bin / "gnome-control-center", std::filesystem::perms::owner_all);
  // Copied into a string because setenv may invalidate the pointer that getenv returned. The PATH
  // belongs to the whole process, so it is put back before the checks.
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", bin.c_str(), 1);
  bool opened = OnboardingContainerModel::openSoundSettings();
  setenv("PATH", "/nonexistent", 1);
  bool missing = OnboardingContainerModel::openSoundSettings();
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(missing);
  // Waits up to 500 times 10 ms, about 5 seconds. If the record never appears, the text read below
  // is empty and the comparison fails.
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) // a real child process
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(record);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all, "sound\n");
}

} // namespace
} // namespace orv
