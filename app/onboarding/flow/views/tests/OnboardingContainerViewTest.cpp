// The onboarding container as drawn: panel geometry, navigation through its buttons, the
// permissions page following the polling, the placement cards, the replay's exit and the
// page kit's shared blocks; on scripted screens, audio, accessibility and the manual clock.
#include <gtest/gtest.h>

#include "app/account/OnboardingAccountModel.h"
#include "app/account/views/AuthPrimaryPillButton.h"
#include "app/account/views/AuthSecondaryPillButton.h"
#include "app/account/views/OnboardingSignupScreen.h"
#include "app/account/views/OrvindleWaveBars.h"
#include "app/onboarding/flow/views/DictationPlacementChoiceCards.h"
#include "app/onboarding/flow/views/OnboardingCard.h"
#include "app/onboarding/flow/views/OnboardingContainerView.h"
#include "app/onboarding/flow/views/OnboardingExitButton.h"
#include "app/onboarding/flow/views/OnboardingPageKit.h"
#include "app/onboarding/flow/views/OnboardingPermissionRow.h"
#include "app/onboarding/flow/views/OnboardingPermsPage.h"
#include "app/onboarding/flow/views/OnboardingTransitionEffect.h"
#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "app/testkit/WidgetScreenshot.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/screens/ScriptedScreens.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace orv {
namespace {

// Fixture that gives each test a fresh settings file, scripted platform doubles and clocks that
// stand still until a test moves them. A test builds the view through `show()`, clicks through
// `press()`, and calls `settle()` when work is waiting on a clock, so no result depends on real
// time.
class OnboardingContainerViewTest : public ::testing::Test {
protected:
  // Runs once, before the first fixture is constructed. Widgets need a running application and a
  // display, and the exact pixel expectations below need the same font metrics on every machine.
  static void SetUpTestSuite() {
    testing::XvfbSession::ensure();
    testing::pinDejaVuFonts();
  }
  OnboardingContainerViewTest() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orv-onboarding-view-XXXXXX").string();
    // `mkdtemp` replaces the X's inside `pattern` itself, which is why the string must be mutable
    // and why `folder_` is only assigned afterwards.
    if (!mkdtemp(pattern.data()))
      throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    settings_ = std::make_unique<SettingsStore>(folder_ / "settings.json");
    // With this screen the placement step follows permissions; a test that wants it skipped
    // replaces the list with an empty one before calling `show()`.
    screens_.setScreens({ScriptedScreens::make(0, 0, 1440, 900, 32, 1)});
    accessibility_.setTrusted(false);
  }
  ~OnboardingContainerViewTest() override {
    // The view goes first because it holds references to the settings and doubles. The
    // `error_code` overload keeps a failed removal from throwing out of a destructor.
    view_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Builds and shows a view with the given role. The default `onSignIn` does nothing but is still
  // callable, so the sign-in prompt appears; passing `{}` gives an empty function and no prompt.
  // Each call replaces `view_`, so a reference or widget pointer from an earlier call is dead
  // afterwards.
  OnboardingContainerView& show(
      QSize size, bool isReplay = false, std::function<void()> onSignIn = [] {},
      std::function<void()> onDismiss = {}) {
    // `clock_` fills two slots while `worker_` stands in for the background queue, which lets a
    // test decide when background work finishes. The last entry counts the requests to open
    // something and always reports success, since the count is at least 1 after the increment.
    OnboardingContainerView::Environment env{
        *settings_,     screens_,   audio_,
        accessibility_, workspace_, clock_,
        clock_,         worker_,    [this] { return ++opened_ > 0; }};
    view_ = std::make_unique<OnboardingContainerView>(env, nullptr, std::move(onSignIn), isReplay,
                                                      std::move(onDismiss));
    view_->resize(size);
    view_->show();
    settle();
    return *view_;
  }
  // The order matters: worker jobs run first, then whatever they handed to the main clock, then
  // the Qt events that those changes posted. Run the other way round, a worker's result would
  // still be waiting when the test looks.
  void settle() {
    worker_.runPending();
    clock_.runPending();
    QApplication::processEvents();
  }
  // Clicks only what a user could see. The assertions return from this helper alone, not from the
  // calling test, so the test goes on after a failed press. Only Qt events are processed here;
  // call `settle()` as well when the click starts work on a clock.
  void press(QAbstractButton* button) {
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisibleTo(view_.get()));
    button->click();
    QApplication::processEvents();
  }
  // Rows carry their title as object name, so a changed title makes this return null.
  OnboardingPermissionRow* row(const char* title) {
    return view_->findChild<OnboardingPermissionRow*>(title);
  }

  std::filesystem::path folder_;
  std::unique_ptr<SettingsStore> settings_;
  ScriptedScreens screens_;
  ScriptedAudioSystem audio_;
  ScriptedAccessibility accessibility_;
  ScriptedWorkspace workspace_;
  ManualClock clock_;
  ManualClock worker_;
  int opened_ = 0;
  // Declared last so that it is destroyed before the members it refers to, even without the
  // explicit reset.
  std::unique_ptr<OnboardingContainerView> view_;
};

TEST_F(OnboardingContainerViewTest, WideAndCompactPanels) {
  auto& view = show({1000, 700});
  // Wide layout leaves 24 on each side: 1000 - 48 = 952 and 700 - 48 = 652. The stage column then
  // takes half of the panel, 952 / 2 = 476.
  EXPECT_EQ(view.panel()->geometry(), QRect(24, 24, 952, 652));
  EXPECT_TRUE(view.stageColumn()->isVisible());
  EXPECT_EQ(view.stageColumn()->width(), 476);
  auto* bars = qobject_cast<OrvindleWaveBars*>(view.stage());
  ASSERT_TRUE(bars);
  EXPECT_DOUBLE_EQ(bars->barsHeight(), 156.48);
  EXPECT_EQ(view.titleLabel()->text(), "Allow two things to get started");
  EXPECT_FALSE(view.compactStage());

  // One pixel under the 860 breakpoint. The margin drops to 12, so 859 - 24 = 835 and 700 - 24 =
  // 676, and the stage column gives way to a stage inside the page.
  view.resize(859, 700);
  QApplication::processEvents();
  EXPECT_EQ(view.panel()->geometry(), QRect(12, 12, 835, 676));
  EXPECT_FALSE(view.stageColumn()->isVisible());
  EXPECT_FALSE(view.compactStage()); // none on the permissions step
  press(view.continueButton());
  ASSERT_TRUE(view.compactStage());
  EXPECT_EQ(view.compactStage()->height(), 230);
  // Exactly 860 already counts as wide. Crossing back must remove the compact stage as well as
  // show the column, or the scene would be there twice.
  view.resize(860, 700);
  QApplication::processEvents();
  EXPECT_TRUE(view.stageColumn()->isVisible());
  EXPECT_FALSE(view.compactStage());
  EXPECT_TRUE(view.stage());
}

TEST_F(OnboardingContainerViewTest, ContinueWalksToTheSignUpScreenAndBackReturns) {
  screens_.setScreens({}); // no notch: the placement step is skipped
  auto& view = show({1000, 700});
  // The padding is deliberate: the last title below reads "Sam" with no spaces, so the name must
  // be trimmed before it is used.
  view.accountModel()->firstName.set("  Sam  ");
  EXPECT_FALSE(view.backButton()->isVisibleTo(&view));
  const char* titles[] = {"Tap Right Ctrl twice. Start talking.",
                          "Add Super to write for the app you're in",
                          "Choose how it writes in each app",
                          "Let it take your meeting notes",
                          "Your notes, moments after you stop",
                          "Speaking is four times faster than typing",
                          "A little every day, Sam"};
  for (const char* title : titles) {
    // Seven presses walk through the seven titles, and the eighth, after the loop, reaches the
    // account step.
    press(view.continueButton());
    EXPECT_EQ(view.titleLabel()->text(), QString::fromUtf8(title));
    EXPECT_TRUE(view.backButton()->isVisibleTo(&view));
  }
  EXPECT_TRUE(settings_->contains("onboardingStylePresets.v1")); // left `style` forward
  press(view.continueButton());
  EXPECT_EQ(view.model().step(), OnboardingStep::account);
  EXPECT_TRUE(view.accountStep());
  EXPECT_FALSE(view.continueButton()->isVisibleTo(&view)); // the sign-up screen fills the panel
  view.model().jumpToStep(static_cast<int>(OnboardingStep::streak)); // its back action
  QApplication::processEvents();
  EXPECT_FALSE(view.accountStep());
  EXPECT_TRUE(view.continueButton()->isVisibleTo(&view));
}

TEST_F(OnboardingContainerViewTest, ErrorLineShowsUntilTheNextStepChange) {
  auto& view = show({1000, 700});
  view.model().setErrorMessage("Could not reach the server.");
  QApplication::processEvents();
  EXPECT_TRUE(view.errorLabel()->isVisibleTo(&view));
  EXPECT_EQ(view.errorLabel()->text(), "Could not reach the server.");
  press(view.continueButton());
  EXPECT_FALSE(view.errorLabel()->isVisibleTo(&view));
}

TEST_F(OnboardingContainerViewTest, AGrantFlipsOnlyItsOwnRowAtTheNextTick) {
  audio_.setAccessGranted(false);
  show({1000, 700});
  auto* mic = row("Microphone");
  auto* typing = row("Typing into apps");
  ASSERT_TRUE(mic && typing);
  EXPECT_FALSE(mic->isGranted());
  EXPECT_FALSE(typing->isGranted());
  audio_.setAccessGranted(true);
  // Access is polled, so the grant made above stays unseen until a second passes on the manual
  // clock.
  clock_.advanceSeconds(1);
  settle();
  EXPECT_TRUE(mic->isGranted());
  // Kept only to compare its address at the end: the same effect object shows that the second
  // grant did not restart this row's fade.
  auto* micFade = mic->allowedBadge()->graphicsEffect();
  EXPECT_TRUE(micFade);
  EXPECT_TRUE(mic->allowedBadge()->isVisibleTo(mic));
  EXPECT_FALSE(mic->allowButton()->isVisibleTo(mic));
  EXPECT_FALSE(typing->isGranted());
  EXPECT_TRUE(typing->allowButton()->isVisibleTo(typing));

  press(typing->allowButton());
  press(typing->allowButton());
  // Two presses give two requests: an earlier unanswered request does not silence the button.
  EXPECT_EQ(accessibility_.trustRequests(), 2);
  EXPECT_TRUE(settings_->boolValue("autoPasteEnabled"));
  accessibility_.setTrusted(true);
  clock_.advanceSeconds(1);
  settle();
  EXPECT_TRUE(typing->isGranted());
  // Only the row that changed fades its trailing control: the badge in, a picture of the
  // button out; the other row's fade from its own grant is left as it was.
  EXPECT_TRUE(dynamic_cast<OnboardingTransitionEffect*>(typing->allowedBadge()->graphicsEffect()));
  EXPECT_TRUE(typing->findChild<QLabel*>("leaving"));
  EXPECT_EQ(mic->allowedBadge()->graphicsEffect(), micFade);
}

// The transition on `widget` now, if any.
// The card's selected look and the badge's fade run together over 0.2 s, ease-out, both ways.
TEST_F(OnboardingContainerViewTest, TheCardsLookAndTheBadgesFadeRunTogether) {
  audio_.setAccessGranted(false);
  show({1000, 700});
  auto* mic = row("Microphone");
  ASSERT_TRUE(mic);
  EXPECT_DOUBLE_EQ(mic->selectionAmount(), 0);
  audio_.setAccessGranted(true);
  clock_.advanceSeconds(1);
  settle();
  ASSERT_TRUE(mic->isGranted());
  auto* badge = dynamic_cast<OnboardingTransitionEffect*>(mic->allowedBadge()->graphicsEffect());
  ASSERT_TRUE(badge);
  // The advance that delivers the poll also starts the animation, so no animation time has passed
  // yet and both values are still at zero.
  EXPECT_DOUBLE_EQ(mic->selectionAmount(), 0) << "the look starts where it was";
  EXPECT_DOUBLE_EQ(badge->opacity(), 0);
  clock_.advanceSeconds(0.1);
  const double halfway = mic->selectionAmount();
  EXPECT_GT(halfway, 0.5) << "ease-out: past the middle at half time";
  EXPECT_LT(halfway, 1);
  // The two values are compared with each other at mid-flight, because equal end points alone
  // would not show that they share one duration and curve.
  EXPECT_NEAR(halfway, badge->opacity(), 1e-9);
  clock_.advanceSeconds(0.1);
  EXPECT_DOUBLE_EQ(mic->selectionAmount(), 1);

  // A withdrawn permission goes back the same way.
  audio_.setAccessGranted(false);
  clock_.advanceSeconds(1);
  settle();
  ASSERT_FALSE(mic->isGranted());
  EXPECT_DOUBLE_EQ(mic->selectionAmount(), 1);
  clock_.advanceSeconds(0.1);
  EXPECT_GT(mic->selectionAmount(), 0);
  // Ease-out again, now from 1 down: more than half of the way is covered at half time, so less
  // than half of the look remains.
  EXPECT_LT(mic->selectionAmount(), 0.5);
  clock_.advanceSeconds(0.1);
  EXPECT_DOUBLE_EQ(mic->selectionAmount(), 0);
}

// Returns the widget's running transition, or null when it has no effect or one of another type.
// Null is how these tests recognise a widget that is drawn plainly.
OnboardingTransitionEffect* containerFade(QWidget* widget) {
  return dynamic_cast<OnboardingTransitionEffect*>(widget->graphicsEffect());
}

TEST_F(OnboardingContainerViewTest, StepChangesFadeTitleSceneAndBackOnTheStepSpring) {
  for (const bool reduceMotion : {false, true}) {
    // The reader outlives the test, so it is put back after the loop. The lambda copies
    // `reduceMotion` because the loop variable ends with each pass.
    ReduceMotion::setReader([reduceMotion] { return reduceMotion; });
    auto& view = show({1000, 700});
    EXPECT_FALSE(containerFade(view.titleLabel())); // the first step just appears
    const QString firstTitle = view.titleLabel()->text();
    press(view.continueButton());

    auto* title = containerFade(view.titleLabel());
    ASSERT_TRUE(title) << reduceMotion;
    EXPECT_DOUBLE_EQ(title->opacity(), 0);
    // Reduced motion drops the growth and keeps the fade: scale stays at 1 throughout, while
    // opacity still starts at 0.
    EXPECT_DOUBLE_EQ(title->scale(), reduceMotion ? 1 : 0.9); // from the leading edge
    ASSERT_TRUE(containerFade(view.stage()));
    ASSERT_TRUE(containerFade(view.backButton()));
    // The old title and scene leave as pictures of themselves, fading from full.
    const auto leaving = view.findChildren<QLabel*>("leaving");
    // Counts the pictures directly under `parent` that are still fully opaque. One is expected
    // beside the title and one in the stage column.
    auto leavingFrom = [&](QWidget* parent) {
      return std::count_if(leaving.begin(), leaving.end(), [&](QLabel* picture) {
        return picture->parentWidget() == parent && containerFade(picture)->opacity() == 1;
      });
    };
    EXPECT_EQ(leavingFrom(view.titleLabel()->parentWidget()), 1);
    EXPECT_EQ(leavingFrom(view.stageColumn()), 1);

    clock_.advanceSeconds(0.19); // halfway along the spring
    EXPECT_GT(title->opacity(), 0.3);
    EXPECT_LT(title->opacity(), 1);
    clock_.advanceSeconds(2);
    std::vector<QWidget*> fading{view.titleLabel(), view.stage(), view.backButton()};
    fading.insert(fading.end(), leaving.begin(), leaving.end());
    // Ticks by hand so that each fade notices that its time is up without waiting for a real
    // repaint. The effect is looked up again for each widget, since a finished one may already be
    // gone.
    for (auto* w : fading)
      if (auto* fade = containerFade(w))
        fade->tick();
    QApplication::processEvents();
    // `processEvents()` does not carry out `deleteLater()` when no event loop is running, so those
    // deletions are flushed explicitly. The pointers in `leaving` must not be used after this.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view.titleLabel()->graphicsEffect()); // settled: plain drawing again
    EXPECT_TRUE(view.findChildren<QLabel*>("leaving").empty());
    EXPECT_NE(view.titleLabel()->text(), firstTitle);
  }
  ReduceMotion::setReader([] { return false; });
}

TEST_F(OnboardingContainerViewTest, TheSignUpScreenAndThePanelRowCrossFade) {
  screens_.setScreens({});
  auto& view = show({1000, 700});
  view.model().jumpToStep(static_cast<int>(OnboardingStep::account));
  QApplication::processEvents();
  ASSERT_TRUE(view.accountStep());
  EXPECT_TRUE(containerFade(view.accountStep()));
  // Only direct children of the panel are counted, which leaves out any title or scene pictures
  // nested deeper.
  EXPECT_EQ(view.panel()->findChildren<QLabel*>("leaving", Qt::FindDirectChildrenOnly).size(),
            1u);                                  // the row, leaving
  EXPECT_FALSE(containerFade(view.titleLabel())); // hidden with the row: no title fade
  view.model().jumpToStep(static_cast<int>(OnboardingStep::streak));
  QApplication::processEvents();
  // The clock has not moved since the first jump, so the row's picture is still there and the
  // sign-up screen's makes two.
  EXPECT_EQ(view.panel()->findChildren<QLabel*>("leaving", Qt::FindDirectChildrenOnly).size(),
            2u); // and now the sign-up screen
}

TEST_F(OnboardingContainerViewTest, DeniedMicrophoneAllowOpensTheSettings) {
  audio_.setAccessGranted(false);
  auto& view = show({1000, 700});
  press(row("Microphone")->allowButton());
  // The answer to the request arrives through the clocks, so the denial and the opened settings
  // only show after settling.
  settle();
  EXPECT_TRUE(view.model().micDenied());
  EXPECT_EQ(opened_, 1);
}

TEST_F(OnboardingContainerViewTest, SignInPromptAndExitButtonFollowTheCreation) {
  int signIns = 0;
  // `signIns` and `dismissed` are captured by reference and live as long as the test body. `first`
  // must not be touched once the next `show()` has run.
  auto& first = show({1000, 700}, false, [&] { ++signIns; });
  EXPECT_FALSE(first.exitButton());
  press(first.findChild<QPushButton*>("Sign in"));
  EXPECT_EQ(signIns, 1);

  auto& withoutAction = show({1000, 700}, false, {});
  EXPECT_FALSE(withoutAction.findChild<QWidget*>("signInPrompt"));

  int dismissed = 0;
  auto& replay = show({1000, 700}, true, {}, [&] { ++dismissed; });
  EXPECT_FALSE(replay.findChild<QWidget*>("signInPrompt"));
  ASSERT_TRUE(replay.exitButton());
  EXPECT_TRUE(replay.exitButton()->isVisibleTo(&replay));
  // `QRect::right()` is left + width - 1, so one is added to get the true edge: 1000 - 32 = 968,
  // the same 32 inset as from the top.
  EXPECT_EQ(replay.exitButton()->geometry().right() + 1, 1000 - 32);
  EXPECT_EQ(replay.exitButton()->y(), 32);
  press(replay.exitButton());
  EXPECT_EQ(dismissed, 1);
}

TEST_F(OnboardingContainerViewTest, PlacementCardsStoreTheTappedOption) {
  auto& view = show({1000, 700});
  press(view.continueButton());
  auto* cards = view.findChild<DictationPlacementChoiceCards*>();
  ASSERT_TRUE(cards);
  auto* notch = cards->card(DictationPlacement::notch);
  auto* pill = cards->card(DictationPlacement::pill);
  EXPECT_EQ(notch->accessibleName(), "Show dictation at the top centre");
  EXPECT_EQ(pill->accessibleName(), "Show dictation in the centre pill");
  EXPECT_TRUE(notch->isChosen()); // nothing stored
  pill->click();
  EXPECT_EQ(settings_->string("dictationPlacement"), "pill");
  EXPECT_TRUE(pill->isChosen());
  EXPECT_FALSE(notch->isChosen());
  // Stored values match by exact case, so "PILL" is unknown and falls back to the notch. No events
  // are processed in between: the cards must follow the store at once.
  settings_->set("dictationPlacement", std::string("PILL"));
  EXPECT_TRUE(notch->isChosen());

  // 432 is the narrowest width that keeps the cards side by side; at 431 they stack, with the
  // second starting 8 below the first.
  cards->resize(432, cards->heightForWidth(432));
  EXPECT_TRUE(cards->isRow());
  cards->resize(431, cards->heightForWidth(431));
  EXPECT_FALSE(cards->isRow());
  EXPECT_EQ(pill->y(), notch->height() + 8);
}

TEST_F(OnboardingContainerViewTest, ShortcutKeysAndChips) {
  std::unique_ptr<QWidget> single(OnboardingPageKit::shortcutRow({"fn"}, true, "Dictate", "x"));
  std::unique_ptr<QWidget> joined(
      OnboardingPageKit::shortcutRow({"\u2318", "fn"}, true, "Write for the app", "y"));
  // Counts separators among the descendants: one key needs none, two keys need one between them.
  // `findChildren` leaves out the widget itself, hence the extra check on the single keycap
  // further down.
  auto plusCount = [](QWidget* w) {
    int n = 0;
    for (auto* label : w->findChildren<QLabel*>())
      n += label->text() == "+";
    return n;
  };
  EXPECT_EQ(plusCount(single.get()), 0);
  EXPECT_EQ(plusCount(joined.get()), 1);
  std::unique_ptr<QWidget> first(OnboardingPageKit::shortcutKey(0, "fn", true));
  EXPECT_EQ(plusCount(first.get()) + (qobject_cast<QLabel*>(first.get())->text() == "+"), 0);
  // Even a single short key gets a group at least 96 wide, so the texts of rows with short keys
  // line up.
  for (QWidget* row : {single.get(), joined.get()}) {
    row->resize(400, 60);
    row->show();
    QApplication::processEvents();
    EXPECT_GE(row->findChild<QWidget*>("keyGroup")->width(), 96);
  }

  // A row is read once, by its card's name: its texts and keycaps are not read again.
  auto names = [](QAccessibleInterface* root) {
    QStringList all;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
      for (int i = 0; node && i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i)) {
          all << child->text(QAccessible::Name);
          walk(child);
        }
    };
    walk(root);
    return all;
  };
  QAccessibleInterface* card = QAccessible::queryAccessibleInterface(joined.get());
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->text(QAccessible::Name), "\u2318 + fn, Write for the app, y");
  for (const QString& name : names(card))
    for (const char* said : {"Write for the app", "y", "fn", "+"})
      EXPECT_NE(name, QString::fromUtf8(said)) << said;

  // Keycaps in the page's unit: 13 under the 14 of the row titles.
  for (QLabel* label : joined->findChildren<QLabel*>())
    if (label->text() == "fn")
      EXPECT_EQ(QFontInfo(label->font()).pixelSize(), 13);

  // Two stacked rows with long key names still start their texts together.
  std::unique_ptr<QWidget> page(OnboardingPageKit::column({
      OnboardingPageKit::shortcutRow({"Right Ctrl", "Right Ctrl"}, false, "Start",
                                     "Tap Right Ctrl twice"),
      OnboardingPageKit::shortcutRow({"Right Ctrl"}, false, "Finish", "Tap Right Ctrl once"),
  }));
  page->resize(560, 200);
  page->show();
  QApplication::processEvents();
  // Measured in page coordinates, because the labels sit in different rows and their own `x()`
  // would be relative to different parents. Returns -1 when no label has the title.
  auto textLeft = [&](const char* title) {
    for (QLabel* label : page->findChildren<QLabel*>())
      if (label->text() == title)
        return label->mapTo(page.get(), QPoint(0, 0)).x();
    return -1;
  };
  // Guards the comparison after it: two missing labels would both give -1 and count as aligned.
  EXPECT_GT(textLeft("Start"), 0);
  EXPECT_EQ(textLeft("Start"), textLeft("Finish"));

  std::unique_ptr<QWidget> chips(OnboardingPageKit::appChipsSection(
      "Works in", {"Slack", "Gmail", "Notes", "WhatsApp", "Messages", "Mail"}));
  // A widget without height-for-width reports -1, in which case a fixed 200 is used. The 200 width
  // is narrow enough to force the six chips onto more than one line.
  chips->resize(200, chips->heightForWidth(200) > 0 ? chips->heightForWidth(200) : 200);
  chips->show();
  QApplication::processEvents();
  auto* slack = chips->findChild<QLabel*>("Slack");
  auto* mail = chips->findChild<QLabel*>("Mail");
  ASSERT_TRUE(slack && mail);
  EXPECT_GT(mail->y(), slack->y()); // wrapped onto a later row
  EXPECT_TRUE(testing::rendersSomething(*chips, "onboarding-app-chips"));
  EXPECT_TRUE(chips->findChild<QLabel*>()->text() == "WORKS IN");
}

} // namespace
} // namespace orv
