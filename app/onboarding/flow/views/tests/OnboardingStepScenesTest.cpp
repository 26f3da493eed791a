// The style step's stage and picker, the speed and streak pages and the account sync stage:
// alone on the manual clock, and inside the real container under a private X server.
#include <gtest/gtest.h>

#include "app/onboarding/flow/views/FrameTicker.h"
#include "app/onboarding/flow/views/OnboardingCard.h"
#include "app/onboarding/flow/views/OnboardingContainerView.h"
#include "app/onboarding/flow/views/OnboardingSpeedPage.h"
#include "app/onboarding/flow/views/OnboardingStreakPage.h"
#include "app/onboarding/flow/views/OnboardingTransitionEffect.h"
#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "app/onboarding/flow/views/testing/RecordingPaintDevice.h"
#include "app/onboarding/mockups/views/AppScreenPlayer.h"
#include "app/onboarding/scenes/views/AccountSyncStageView.h"
#include "app/onboarding/scenes/views/OnboardingIntelligenceColumn.h"
#include "app/onboarding/scenes/views/OnboardingIntelligenceLeftScene.h"
#include "app/testkit/XvfbSession.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "base/tests/PictureFolder.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/screens/ScriptedScreens.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <QAccessible>
#include <QApplication>
#include <QGraphicsEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <filesystem>

namespace orv {
namespace {

using App = OnboardingStyleApp;
using Preset = OnboardingStylePreset;

// Fixture for these tests. Scenes and containers read their time from clock_, so a test moves an
// animation to an exact moment by advancing it. choices_ is shared too: a test changes it and the
// scene built on it reacts. Settings live in a temporary folder and start empty for each test.
class OnboardingStepScenes : public ::testing::Test {
protected:
  // Runs once before the first test of the suite, so the display and the fonts are in place before
  // a fixture builds a widget. The checks on sizes and drawn texts depend on both.
  static void SetUpTestSuite() {
    testing::XvfbSession::ensure();
    testing::pinDejaVuFonts();
  }
  OnboardingStepScenes() {
    // The reader captures this and looks at reduceMotion_ when asked, so a test can switch reduce
    // motion in the middle. The destructor has to replace the reader, or it would point into a
    // destroyed fixture.
    ReduceMotion::setReader([this] { return reduceMotion_; });
    settings_ = std::make_unique<SettingsStore>(
        std::filesystem::path(folder_.path().toStdString()) / "settings.json");
    screens_.setScreens({ScriptedScreens::make(0, 0, 1440, 900, 32, 1)});
  }
  ~OnboardingStepScenes() override {
    // The container holds references to the settings, screens and clocks below, so it must go
    // before them. Resetting it here also destroys it while the reader of this fixture is still
    // installed.
    container_.reset();
    ReduceMotion::setReader([] { return false; });
  }

  // Builds the stage on the shared choices_ and clock_. What is chosen before the call is the
  // first show; what is chosen afterwards counts as a change and may bring a transition.
  std::unique_ptr<OnboardingIntelligenceLeftScene> scene(const std::string& firstName = "Jo") {
    auto made = std::make_unique<OnboardingIntelligenceLeftScene>(choices_, firstName, clock_);
    made->resize(1000, 800);
    made->show();
    QApplication::processEvents();
    return made;
  }
  // The result's text as typed once the take has played out.
  AppScreenFrame playedOut(OnboardingIntelligenceLeftScene& s) {
    // Needs an application whose result is a player, because s.player() is null for Slack. A
    // minute is far beyond a take, and one that does not loop stays on its last frame.
    clock_.advanceSeconds(60);
    return s.player()->frame();
  }
  static QString labelText(QWidget* in, const char* name) {
    auto* label = in->findChild<QLabel*>(name);
    return label ? label->text() : QString("<none>");
  }
  // Moves the manual clock past every transition and waits until their effects are gone, so
  // that the views draw their texts directly again.
  void settle(QWidget& root) {
    // The clock has to move first: it stands still while waitFor polls, so a transition that had
    // not reached its end would never finish there.
    clock_.advanceSeconds(2);
    testing::XvfbSession::waitFor([&] {
      // findChildren returns descendants only, so the root's own effect needs its own check.
      if (root.graphicsEffect())
        return false;
      for (QWidget* child : root.findChildren<QWidget*>())
        if (child->graphicsEffect())
          return false;
      return true;
    });
    QApplication::processEvents();
  }
  static QStringList drawnTexts(QWidget& widget) {
    // Renders the widget with its children into a device that records drawing calls, so a test
    // compares strings and not pixels.
    testing::RecordingPaintDevice device(widget.width(), widget.height());
    widget.render(&device);
    return device.visibleTexts();
  }
  static void clickAt(QWidget* owner, QPoint at) {
    // childAt gives the deepest child under the point, and the events go there as a real click
    // would. When that child ignores a mouse event, QApplication passes it on to the parent, which
    // is how a click on a label can reach the row around it.
    QWidget* target = owner->childAt(at);
    if (!target)
      target = owner;
    const QPoint local = target->mapFrom(owner, at);
    const QPoint global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The button has already gone up when a release arrives, so the set of held buttons is empty
    // while the changed button is still the left one. A QAbstractButton clicks on this event, not
    // on the press.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
  }
  // Shows a real container at the given step and keeps it in container_. A second call destroys
  // the earlier container, so references and widget pointers taken from that one must not be used
  // afterwards. The settings file stays the same, which lets a test play the onboarding twice.
  OnboardingContainerView& container(OnboardingStep step) {
    OnboardingContainerView::Environment env{*settings_,     screens_,   audio_,
                                             accessibility_, workspace_, clock_,
                                             clock_,         worker_,    [] { return true; }};
    container_ = std::make_unique<OnboardingContainerView>(
        env, nullptr, [] {}, false, std::function<void()>{});
    container_->resize(1440, 900);
    container_->show();
    QApplication::processEvents();
    // The jump comes after the container is shown, and settle then takes two seconds off the
    // manual clock. The step's stage is therefore already under way when a test receives it.
    container_->model().jumpToStep(static_cast<int>(step));
    settle(*container_);
    return *container_;
  }

  bool reduceMotion_ = false;
  ManualClock clock_;
  OnboardingStyleChoices choices_;
  QTemporaryDir folder_;
  std::unique_ptr<SettingsStore> settings_;
  ScriptedScreens screens_;
  ScriptedAudioSystem audio_;
  ScriptedAccessibility accessibility_;
  ScriptedWorkspace workspace_;
  // A clock apart from clock_, so advancing the animations in a test does not move it.
  ManualClock worker_;
  std::unique_ptr<OnboardingContainerView> container_;
};

TEST_F(OnboardingStepScenes, StyleStageFirstShowPlaysTheWhatsAppResultAndSendsIt) {
  // Nothing is chosen beforehand, so this is the default: WhatsApp with its Brief mate preset.
  auto s = scene();
  EXPECT_TRUE(drawnTexts(*s).contains("YOU SAID"));
  EXPECT_EQ(labelText(s.get(), "transcript"),
            "tell verin running 10 late, site call moved to 3, can he grab the keys");
  EXPECT_EQ(s->presetLine()->text(), "Orvindle Intelligence · Brief mate");
  ASSERT_TRUE(s->player());
  const auto& take = s->player()->take();
  EXPECT_EQ(take.kind, AppScreenKind::whatsapp);
  EXPECT_DOUBLE_EQ(take.startDelay, 0.3);
  EXPECT_FALSE(take.loop);
  EXPECT_TRUE(take.chrome);
  EXPECT_EQ(s->player()->height(), 300);
  EXPECT_TRUE(s->player()->testAttribute(Qt::WA_TransparentForMouseEvents));
  // The take does not loop, so the late frame is its end and not some point in a repeat. The typed
  // text and the sent flag are both final there.
  const AppScreenFrame end = playedOut(*s);
  EXPECT_EQ(end.state.typed, "Running about 10 late sorry mate. Site call's moved to 3. Can you "
                             "grab the keys on your way?");
  EXPECT_TRUE(end.state.sent);
  // However wide the stage, the stack stays within 520.
  EXPECT_LE(s->stack()->width(), 520);
  // The lower bound keeps the check on 520 from passing with a collapsed column; the stage itself
  // is 1000 wide.
  EXPECT_GT(s->stack()->width(), 400);
}

TEST_F(OnboardingStepScenes, StyleStageOtherApplications) {
  auto s = scene("Jo");
  choices_.setSelectedApp(App::gmail);
  // The player is fetched again after each change of application, because the result that holds it
  // is replaced.
  ASSERT_TRUE(s->player());
  const AppScreenFrame mail = playedOut(*s);
  EXPECT_EQ(s->player()->take().kind, AppScreenKind::gmail);
  EXPECT_TRUE(mail.state.typed.starts_with("Hi Sam,"));
  // The sign-off ends with the first name given to scene(), here "Jo". The mail is left typed but
  // unsent, unlike the WhatsApp message.
  EXPECT_TRUE(mail.state.typed.ends_with("Kind regards,\nJo"));
  EXPECT_FALSE(mail.state.sent);

  choices_.setSelectedApp(App::slack);
  // The new result comes in under a transition effect. It has to be gone before drawnTexts below
  // can see the texts inside.
  settle(*s);
  EXPECT_EQ(s->player(), nullptr);
  EXPECT_EQ(labelText(s->result(), "windowTitle"), "Slack: #site-team");
  EXPECT_EQ(labelText(s->result(), "sender"), "Jo");
  EXPECT_EQ(labelText(s->result(), "resultText"),
            "Hey team, the slab pour has moved to Thursday and the plumber's all sorted. Nice "
            "one!");
  const QStringList slack = drawnTexts(*s);
  EXPECT_TRUE(slack.contains("9:41 am"));
  // The sender's initial, taken from the first name: "Jo" gives "J". The next test shows that an
  // empty name draws none.
  EXPECT_TRUE(slack.contains("J"));

  choices_.setSelectedApp(App::notes);
  choices_.setPreset(App::notes, Preset::professional);
  EXPECT_EQ(labelText(s->result(), "windowTitle"), "Notes: Deck ideas");
  EXPECT_EQ(s->result()->findChild<QLabel*>("resultText")->accessibleName(),
            "Deck ideas\n• Photos from the Tauranga job\n• Price list");
}

TEST_F(OnboardingStepScenes, SlackWithoutAFirstNameShowsNoSender) {
  // Slack is chosen before the scene exists, so it is the first show and its texts can be read
  // without settling.
  choices_.setSelectedApp(App::slack);
  auto s = scene("");
  EXPECT_EQ(labelText(s->result(), "sender"), "");
  const QStringList drawn = drawnTexts(*s);
  EXPECT_TRUE(drawn.contains("9:41 am"));
  EXPECT_FALSE(drawn.contains("J"));
}

TEST_F(OnboardingStepScenes, ResultIsReplacedOnlyWhenItsIdentityChanges) {
  auto s = scene();
  // The widgets' addresses stand for their identity: the same pointer means that nothing was
  // rebuilt or replayed.
  QWidget* bubble = s->bubble();
  QWidget* result = s->result();
  choices_.setSelectedApp(App::whatsApp); // same app again: nothing replays
  EXPECT_EQ(s->result(), result);
  EXPECT_EQ(s->bubble(), bubble);
  choices_.setPreset(App::whatsApp, Preset::friendly); // preset: the result only
  EXPECT_EQ(s->bubble(), bubble);
  EXPECT_NE(s->result(), result);
  // The result's identity joins application and preset, while the bubble's, such as "said-gmail",
  // names the application alone. That is why a new preset leaves the bubble in place and a new
  // application replaces both.
  EXPECT_EQ(s->resultIdentity(), "whatsApp-friendly");
  EXPECT_EQ(s->presetLine()->text(), "Orvindle Intelligence · Friendly");
  result = s->result();
  choices_.setSelectedApp(App::gmail); // app: both
  EXPECT_NE(s->bubble(), bubble);
  EXPECT_NE(s->result(), result);
  EXPECT_EQ(s->bubbleIdentity(), "said-gmail");
}

// A new result rises 8 points into place while growing about its centre; under reduce motion
// it only fades.
TEST_F(OnboardingStepScenes, ANewResultRisesIntoPlace) {
  for (bool reduce : {false, true}) {
    SCOPED_TRACE(reduce ? "reduce motion" : "motion");
    reduceMotion_ = reduce;
    // choices_ outlives the scene of the first pass and still holds Friendly, so both values are
    // put back. Otherwise the second pass would set the preset it already has and no new result
    // would appear.
    choices_.setSelectedApp(App::whatsApp);
    choices_.setPreset(App::whatsApp, Preset::briefMate);
    auto s = scene();
    choices_.setPreset(App::whatsApp, Preset::friendly);
    // Read before the clock moves, so the effect is at its starting values: transparent, 8 points
    // low and at 0.97 of its size, or merely transparent under reduce motion.
    auto* effect = dynamic_cast<OnboardingTransitionEffect*>(s->result()->graphicsEffect());
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->anchor(), OnboardingTransitionEffect::Anchor::centre);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0);
    EXPECT_DOUBLE_EQ(effect->offsetY(), reduce ? 0 : 8);
    EXPECT_DOUBLE_EQ(effect->scale(), reduce ? 1 : 0.97);
    clock_.advanceSeconds(0.1);
    EXPECT_GT(effect->opacity(), 0);
    if (!reduce) {
      EXPECT_GT(effect->offsetY(), 0);
      EXPECT_LT(effect->offsetY(), 8);
      EXPECT_GT(effect->scale(), 0.97);
    }
    // The end values are read before settle, which waits for the effect to go; the pointer must
    // not be used after that.
    clock_.advanceSeconds(2);
    EXPECT_NEAR(effect->offsetY(), 0, 1e-3);
    EXPECT_NEAR(effect->scale(), 1, 1e-4);
    settle(*s);
  }
}

// A change that alters the column's height moves it to its new centred place along the spring,
// drawn frame by frame; under reduce motion it is there at once.
TEST_F(OnboardingStepScenes, TheColumnSpringsToItsNewPlace) {
  for (bool reduce : {false, true}) {
    SCOPED_TRACE(reduce ? "reduce motion" : "motion");
    reduceMotion_ = reduce;
    choices_.setSelectedApp(App::whatsApp);
    choices_.setPreset(App::whatsApp, Preset::briefMate);
    auto s = scene();
    const QRect before = s->stack()->geometry();
    EXPECT_EQ(before, s->stackTarget());
    // The tolerance of 1 covers the rounding of whole-pixel rectangles whose height may be odd or
    // even.
    EXPECT_NEAR(before.center().y(), s->height() / 2, 1);
    choices_.setSelectedApp(App::slack); // the small window is lower than the player
    QApplication::processEvents();
    const QRect target = s->stackTarget();
    // Without a difference in height there would be no move to observe, and the checks below would
    // mean nothing. In a centred column, a loss of 100 in height puts the top 50 further down.
    ASSERT_NE(target.height(), before.height());
    EXPECT_NEAR(target.center().x(), s->width() / 2, 1);
    EXPECT_NEAR(target.center().y(), s->height() / 2, 1);
    if (reduce) {
      EXPECT_FALSE(s->isLayoutMoving());
      EXPECT_EQ(s->stack()->geometry(), target);
    } else {
      EXPECT_TRUE(s->isLayoutMoving());
      // The target is already the new place while the stack still stands at the old one, since
      // neither the clock nor a frame has moved it yet.
      EXPECT_EQ(s->stack()->geometry(), before);
      clock_.advanceSeconds(0.1);
      // Draws a frame by hand at the advanced time, so the test does not depend on when a real
      // timer fires.
      FrameTicker::shared().tick();
      const int y = s->stack()->geometry().y();
      // Strictly between the two places, whichever is higher, so neither a jump to the end nor a
      // standstill passes.
      EXPECT_TRUE(y > std::min(before.y(), target.y()) && y < std::max(before.y(), target.y()))
          << y << " between " << before.y() << " and " << target.y();
      clock_.advanceSeconds(2);
      FrameTicker::shared().tick();
      EXPECT_FALSE(s->isLayoutMoving());
      EXPECT_EQ(s->stack()->geometry(), target);
    }
    settle(*s);
  }
}

TEST_F(OnboardingStepScenes, ReduceMotionShowsTheStillFrame) {
  reduceMotion_ = true;
  auto s = scene();
  ASSERT_TRUE(s->player());
  EXPECT_TRUE(s->player()->isStill());
  choices_.setSelectedApp(App::gmail);
  // The player belongs to the new result, so stillness holds for a result that replaces another
  // and not just for the first one.
  EXPECT_TRUE(s->player()->isStill());
}

TEST_F(OnboardingStepScenes, PickerFirstShowAndClicks) {
  OnboardingIntelligenceColumn column(choices_);
  column.resize(420, 400);
  column.show();
  QApplication::processEvents();
  // Writes the rows in the order of OnboardingStyleApps::all() as one string, with a star after
  // the checked row. "Brief mate*,Professional,..." means that WhatsApp is selected and Gmail has
  // Professional.
  auto rowsRead = [&] {
    QStringList out;
    for (App app : OnboardingStyleApps::all())
      out << column.row(app)->presetTitle() + (column.row(app)->isChecked() ? "*" : "");
    return out.join(",");
  };
  EXPECT_EQ(rowsRead(), "Brief mate*,Professional,Friendly,Just as I said it");
  EXPECT_EQ(column.header()->text(), "Style for WhatsApp");
  EXPECT_TRUE(column.presetButton(Preset::briefMate)->isChecked());
  const QStringList drawn = drawnTexts(column);
  for (const char* text :
       {"WhatsApp", "Brief mate", "Professional", "Friendly", "Just as I said it"})
    EXPECT_TRUE(drawn.contains(text)) << text;
  EXPECT_EQ(column.presetButton(Preset::briefMate)->accessibleName(),
            "Brief mate. Short and to the point.");
  EXPECT_EQ(column.presetButton(Preset::briefMate)->toolTip(), "Short and to the point.");

  int changes = 0;
  const auto connection = choices_.changed.connect([&] { ++changes; });
  // One click and the state expected after it. The clicks build on each other, so changes is the
  // running total of signals, not the number from that click.
  struct Click {
    std::function<void()> act;
    const char* rows;
    const char* header;
    Preset filled;
    int changes;
  };
  // The first two clicks choose what is already chosen, so the count stays at 0. Slack is then set
  // to Professional, and the last click returns to it from Notes and finds Professional again:
  // each application keeps its own preset.
  const std::vector<Click> table{
      {[&] { column.row(App::whatsApp)->click(); },
       "Brief mate*,Professional,Friendly,Just as I said it", "Style for WhatsApp",
       Preset::briefMate, 0},
      {[&] { column.presetButton(Preset::briefMate)->click(); },
       "Brief mate*,Professional,Friendly,Just as I said it", "Style for WhatsApp",
       Preset::briefMate, 0},
      {[&] { column.row(App::slack)->click(); },
       "Brief mate,Professional,Friendly*,Just as I said it", "Style for Slack", Preset::friendly,
       1},
      {[&] { column.presetButton(Preset::professional)->click(); },
       "Brief mate,Professional,Professional*,Just as I said it", "Style for Slack",
       Preset::professional, 2},
      {[&] { column.row(App::notes)->click(); },
       "Brief mate,Professional,Professional,Just as I said it*", "Style for Notes", Preset::asSaid,
       3},
      {[&] { column.row(App::slack)->click(); },
       "Brief mate,Professional,Professional*,Just as I said it", "Style for Slack",
       Preset::professional, 4},
  };
  for (size_t i = 0; i < table.size(); ++i) {
    table[i].act();
    QApplication::processEvents();
    EXPECT_EQ(rowsRead(), table[i].rows) << "click " << i;
    EXPECT_EQ(column.header()->text(), table[i].header) << "click " << i;
    // Checks every preset button, so exactly the expected one may be checked.
    for (Preset preset : OnboardingStylePresets::all())
      EXPECT_EQ(column.presetButton(preset)->isChecked(), preset == table[i].filled)
          << "click " << i;
    EXPECT_EQ(changes, table[i].changes) << "click " << i;
  }
  // The handler writes to a local variable, while choices_ lives on until the fixture is
  // destroyed.
  choices_.changed.disconnect(connection);
}

// A row click eases the selection over 0.18 s; a preset click and reduce motion switch at once.
TEST_F(OnboardingStepScenes, PickerSelectionEasesOnlyForRowClicks) {
  // The column gets the manual clock, so the easing can be stopped half way.
  OnboardingIntelligenceColumn column(choices_, clock_);
  column.resize(420, 400);
  column.show();
  QApplication::processEvents();
  auto* whatsApp = column.row(App::whatsApp);
  auto* slack = column.row(App::slack);
  EXPECT_DOUBLE_EQ(whatsApp->selection(), 1);
  EXPECT_DOUBLE_EQ(slack->selection(), 0);
  // The click changes the choice immediately, but the drawn selection starts from its old value
  // and waits for the clock.
  slack->click();
  EXPECT_TRUE(slack->isChecked()) << "the choice itself is made at once";
  EXPECT_DOUBLE_EQ(slack->selection(), 0);
  EXPECT_DOUBLE_EQ(whatsApp->selection(), 1);
  clock_.advanceSeconds(0.09);
  EXPECT_GT(slack->selection(), 0.5) << "ease-out: past half way at half time";
  EXPECT_LT(slack->selection(), 1);
  // The two rows cross-fade: what one gains the other loses, so their sum stays 1. The preset
  // buttons below move along, from WhatsApp's Brief mate to Slack's Friendly.
  EXPECT_NEAR(whatsApp->selection(), 1 - slack->selection(), 1e-9);
  EXPECT_GT(column.presetButton(Preset::friendly)->fill(), 0);
  EXPECT_LT(column.presetButton(Preset::briefMate)->fill(), 1);
  // Twice 0.09 s makes the full 0.18 s, and the values must then be exactly 0 and 1.
  clock_.advanceSeconds(0.09);
  EXPECT_DOUBLE_EQ(slack->selection(), 1);
  EXPECT_DOUBLE_EQ(whatsApp->selection(), 0);
  EXPECT_DOUBLE_EQ(column.presetButton(Preset::friendly)->fill(), 1);

  column.presetButton(Preset::professional)->click();
  // The clock has not moved since the click, so a full value here means that no easing took place.
  EXPECT_DOUBLE_EQ(column.presetButton(Preset::professional)->fill(), 1);
  EXPECT_DOUBLE_EQ(column.presetButton(Preset::friendly)->fill(), 0);

  // The same column is used on, so the setting has to be looked up at the click and not when the
  // column is built.
  reduceMotion_ = true;
  column.row(App::notes)->click();
  EXPECT_DOUBLE_EQ(column.row(App::notes)->selection(), 1);
  EXPECT_DOUBLE_EQ(slack->selection(), 0);
  EXPECT_DOUBLE_EQ(column.presetButton(Preset::asSaid)->fill(), 1);
}

// What a screen reader finds below an element: the names of the descendants it reports.
QStringList spokenInside(QAccessibleInterface* element) {
  QStringList names;
  for (int i = 0; i < element->childCount(); ++i) {
    QAccessibleInterface* child = element->child(i);
    // An invisible child is skipped with everything below it, because the recursion is not
    // reached.
    if (!child || child->state().invisible)
      continue;
    if (const QString name = child->text(QAccessible::Name); !name.isEmpty())
      names << name;
    // Names are collected depth first, and the element's own name is left out. An empty list
    // therefore means that nothing inside speaks for itself.
    names << spokenInside(child);
  }
  return names;
}

// The speed cards and the streak rows each speak as one element: the labels inside are not
// reported; a row stays a checkable button.
TEST_F(OnboardingStepScenes, CardsSpeakAsOneElement) {
  OnboardingSpeedPage page;
  page.show();
  auto& view = container(OnboardingStep::streak);
  auto* streak = view.findChild<OnboardingStreakPage*>();
  ASSERT_TRUE(streak);
  const std::vector<std::pair<QWidget*, QString>> elements{
      {page.findChild<OnboardingCard*>("speedStat.162"), "162 words a minute talking"},
      {page.findChild<OnboardingCard*>("speedStat.40"), "40 words a minute typing"},
      {streak->reminderRow(),
       "Remind me each morning, A gentle reminder at 9:00 am if you haven't used it yet."}};
  for (const auto& [element, name] : elements) {
    ASSERT_TRUE(element) << name.toStdString();
    // There must be labels inside, or the empty list expected below would prove nothing.
    EXPECT_FALSE(element->findChildren<QLabel*>().isEmpty()) << "drawn by labels inside";
    QAccessibleInterface* whole = QAccessible::queryAccessibleInterface(element);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->text(QAccessible::Name), name);
    EXPECT_EQ(spokenInside(whole), QStringList()) << name.toStdString();
  }
  QAccessibleInterface* row = QAccessible::queryAccessibleInterface(streak->reminderRow());
  EXPECT_TRUE(row->state().checkable);
  // The settings file is new, so the reminder has its default, which is on.
  EXPECT_TRUE(row->state().checked);
}

TEST_F(OnboardingStepScenes, SpeedPageCards) {
  EXPECT_TRUE(QString(OnboardingSpeedPage::note).startsWith("A 200-word email")) << "hyphenated";
  OnboardingSpeedPage page;
  page.resize(420, 200);
  page.show();
  QApplication::processEvents();
  auto* talking = page.findChild<OnboardingCard*>("speedStat.162");
  auto* typing = page.findChild<OnboardingCard*>("speedStat.40");
  ASSERT_TRUE(talking && typing);
  EXPECT_TRUE(talking->isSelected());
  EXPECT_FALSE(typing->isSelected());
  EXPECT_EQ(talking->accessibleName(), "162 words a minute talking");
  EXPECT_EQ(talking->contentsMargins(), QMargins(16, 16, 16, 16));
  EXPECT_LT(talking->x(), typing->x());
  EXPECT_EQ(talking->width(), typing->width());
  const QStringList drawn = drawnTexts(page);
  for (const char* text :
       {"162", "words a minute talking", "40", "words a minute typing", OnboardingSpeedPage::note})
    EXPECT_TRUE(drawn.contains(text)) << text;
}

TEST_F(OnboardingStepScenes, StreakRowsFlipOnceAndSurviveAReplay) {
  auto& view = container(OnboardingStep::streak);
  auto* page = view.findChild<OnboardingStreakPage*>();
  ASSERT_TRUE(page);
  OnboardingStreakPage::Row* reminder = page->reminderRow();
  OnboardingStreakPage::Row* menuBar = page->menuBarRow();
  // Nothing is stored yet, so both rows start on.
  EXPECT_TRUE(reminder->isOn());
  EXPECT_TRUE(menuBar->isOn());
  EXPECT_TRUE(reminder->isChecked());
  {
    // The row is a button: its texts must keep their own colours, not the button text's.
    testing::RecordingPaintDevice device(reminder->width(), reminder->height());
    reminder->render(&device);
    const auto* title = device.findText("Remind me each morning");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->color, QColor(Qt::white));
  }

  // The gap between the texts and the switch, then the switch itself.
  const QRect sw = reminder->switchView()->geometry();
  // Four pixels left of the switch there is no control of its own, yet the click must flip the
  // row, once only. A double flip would leave it on and fail the next check.
  clickAt(reminder, QPoint(sw.left() - 4, reminder->height() / 2));
  EXPECT_FALSE(reminder->isOn());
  EXPECT_FALSE(reminder->isChecked());
  EXPECT_TRUE(menuBar->isOn());
  // The flip is written to the settings at once, without leaving the step.
  EXPECT_EQ(settings_->boolean("onboardingStreakMorningReminder"), false);
  // This row goes off and on again, so the stored values differ at the end: reminder off, menu bar
  // on. A replay that mixed up the two settings would show.
  clickAt(menuBar, menuBar->switchView()->geometry().center());
  EXPECT_FALSE(menuBar->isOn());
  clickAt(menuBar, menuBar->switchView()->geometry().center());
  EXPECT_TRUE(menuBar->isOn());

  // A replay of the onboarding reads the stored settings.
  auto& again = container(OnboardingStep::streak);
  // Everything taken from the first container, such as page, reminder and menuBar, is gone by now,
  // so the rows are looked up again.
  auto* replayed = again.findChild<OnboardingStreakPage*>();
  ASSERT_TRUE(replayed);
  EXPECT_FALSE(replayed->reminderRow()->isOn());
  EXPECT_TRUE(replayed->menuBarRow()->isOn());
}

TEST_F(OnboardingStepScenes, AccountSyncGeometryAlongTheCycle) {
  // The geometry is a plain function of the progress p from 0 to 1, so it is tested without a view
  // or a clock.
  const AccountSyncStage s;
  const AccountSyncStage::Card start = s.card(0);
  EXPECT_EQ(start.opacity, 0);
  EXPECT_EQ(s.macAppear(0), 0);
  EXPECT_EQ(s.phoneAppear(0), 0);
  struct Flight {
    double p, x, y, scale;
  };
  // Between p = 0.46 and 0.62 the card travels 173 to the right and 42 down, while its scale falls
  // from 0.716 to 88 / 250 = 0.352. Its shadow fades from 0.35 to nothing over the same stretch.
  for (const Flight& f : {Flight{0.46, 183, 39, 0.716}, Flight{0.62, 356, 81, 88.0 / 250}}) {
    const AccountSyncStage::Card c = s.card(f.p);
    EXPECT_NEAR(c.x, f.x, 1e-9) << f.p;
    EXPECT_NEAR(c.y, f.y, 1e-9) << f.p;
    EXPECT_NEAR(c.scale, f.scale, 1e-9) << f.p;
  }
  EXPECT_NEAR(s.card(0.62).shadowOpacity, 0, 1e-9);
  EXPECT_NEAR(s.card(0.46).shadowOpacity, 0.35, 1e-9);
  // The badge waits at 0.01 until landEnd, overshoots near 0.86 and ends at exactly 1.
  for (double p : {0.0, 0.5, 0.78}) {
    EXPECT_DOUBLE_EQ(s.badgeScale(p), 0.01) << p;
    EXPECT_DOUBLE_EQ(s.badgeOpacity(p), 0) << p;
  }
  // Looks for the highest scale in steps of 0.001. The strict comparison keeps the first of equal
  // values, and the tolerance of 0.005 on the place is five steps.
  double peak = 0, peakAt = 0;
  for (double p = 0.78; p <= 0.9; p += 0.001)
    if (s.badgeScale(p) > peak)
      peak = s.badgeScale(p), peakAt = p;
  EXPECT_NEAR(peak, 1.045, 0.002);
  EXPECT_NEAR(peakAt, 0.86, 0.005);
  EXPECT_DOUBLE_EQ(s.badgeScale(0.9), 1);
  EXPECT_DOUBLE_EQ(s.badgeScale(1), 1);
  // A further note starting at or after settleEnd shows up at once there.
  AccountSyncStage late;
  // With settleEnd this early, the second note has no span left to fade in over, so its opacity
  // goes from 0 to 1 in one step at 0.18.
  late.settleEnd = 0.18;
  EXPECT_EQ(late.rowMotion(1, 0.179).opacity, 0);
  EXPECT_EQ(late.rowMotion(1, 0.18).opacity, 1);
}

TEST_F(OnboardingStepScenes, AccountSyncDrawsItsNotesCaptionsAndLabel) {
  ManualClock clock;
  AccountSyncStageView view(clock);
  EXPECT_EQ(view.accessibleName(),
            "A note made on this computer crosses to an iPhone and shows as synced.");
  EXPECT_EQ(view.natural(), QSizeF(452, 248));
  EXPECT_DOUBLE_EQ(view.driver().duration() + view.driver().dwell(), 11.4);
  const AccountSyncStage& s = view.stage();
  // Paints one frame for a given progress and fade directly, without the view's clock. The painter
  // is ended before the device is read.
  auto drawn = [](const AccountSyncStage& stage, double p, double fade) {
    testing::RecordingPaintDevice device(452, 248);
    QPainter painter(&device);
    AccountSyncStageView::paintFrame(painter, QRectF(0, 0, 452, 248), stage, p, fade);
    painter.end();
    return device.visibleTexts();
  };
  // With a fade of 0 not even the caption is drawn.
  EXPECT_TRUE(drawn(s, 0, 0).isEmpty());
  struct Beat {
    double p;
    const char* caption;
  };
  for (const Beat& b : {Beat{0.1, "Your notes live on this computer."},
                        Beat{0.4, "Sign in and every new one follows you."},
                        Beat{0.8, "Open your phone and it is already there."}}) {
    const QStringList texts = drawn(s, b.p, 1);
    EXPECT_TRUE(texts.contains(b.caption)) << b.p;
  }
  EXPECT_TRUE(drawn(s, 0.8, 1).contains("Synced"));
  {
    // Still mode: the final frame, whatever the clock says.
    StageDriver::setLaunchArguments({"orv_tests", "--ui-snapshot"});
    // A running cycle would be 0.1 s into its 11.4 s here, under one per cent, and far from
    // "Synced". Finding that label shows that the final frame was used.
    clock.advanceSeconds(0.1);
    testing::RecordingPaintDevice device(452, 248);
    QPainter painter(&device);
    view.paintStage(painter, QRectF(0, 0, 452, 248));
    painter.end();
    StageDriver::setLaunchArguments({"orv_tests"});
    EXPECT_TRUE(device.drew("Synced"));
    EXPECT_TRUE(device.drew("Open your phone and it is already there."));
  }
  // The label belongs to the end of the cycle: it is there at 0.8 and still missing at 0.7.
  EXPECT_FALSE(drawn(s, 0.7, 1).contains("Synced"));

  AccountSyncStage single;
  single.notes.resize(1);
  const QStringList one = drawn(single, 0.5, 1);
  EXPECT_EQ(one.count("Call Sam back"), 2); // the faded row and the card
  EXPECT_FALSE(one.contains("Proposal notes"));

  // Without notes: the Mac, the phone and the caption, no card, one log line.
  std::vector<std::string> lines;
  // The sink surrounds nothing but the construction of the view, so the single line comes from
  // there. It is removed before lines goes out of scope.
  Log::setSink([&](const std::string& line) { lines.push_back(line); });
  AccountSyncStage none;
  none.notes.clear();
  AccountSyncStageView empty(clock, none);
  Log::setSink({});
  EXPECT_EQ(lines.size(), 1u);
  // Progress 1 is the end of the cycle, where a card would have landed; with an empty list of
  // notes the frame must still draw.
  const QStringList bare = drawn(none, 1, 1);
  EXPECT_TRUE(bare.contains("Synced"));
  EXPECT_TRUE(bare.contains("Open your phone and it is already there."));
}

TEST_F(OnboardingStepScenes, ContainerStepsUnderXvfb) {
  const auto folder = orv::testing::pictureFolder("onboarding-snapshots");
  std::filesystem::create_directories(folder);
  // Saves the picture first, so it can be looked at even when a check below fails.
  auto shoot = [&](OnboardingContainerView& view, const std::string& name,
                   const QStringList& texts) {
    QApplication::processEvents();
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    image.save(QString::fromStdString((folder / (name + ".png")).string()));
    // Every third pixel in both directions is enough to tell a drawn page from a blank one, which
    // has only a few colours.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
      for (int x = 0; x < image.width(); x += 3)
        colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20) << name << " is blank";
    const QStringList drawn = drawnTexts(view);
    // A long title wraps: its lines are drawn one by one.
    EXPECT_TRUE(drawn.join(" ").contains(view.titleLabel()->text())) << name;
    for (const QString& text : texts)
      EXPECT_TRUE(drawn.contains(text)) << name << ": " << text.toStdString();
  };
  auto& style = container(OnboardingStep::style);
  auto* column = style.findChild<OnboardingIntelligenceColumn*>();
  ASSERT_TRUE(column);
  ASSERT_TRUE(style.findChild<OnboardingIntelligenceLeftScene*>());
  const std::vector<std::pair<App, QStringList>> apps{
      {App::whatsApp, {"YOU SAID", "Orvindle Intelligence · Brief mate", "Style for WhatsApp"}},
      {App::gmail, {"Orvindle Intelligence · Professional", "Style for Gmail"}},
      {App::slack, {"Slack: #site-team", "9:41 am", "Style for Slack"}},
      {App::notes, {"Notes: Deck ideas", "Style for Notes"}}};
  // The same container serves all four applications. The first click picks WhatsApp, which is
  // already selected, so that picture shows the first state of the step.
  for (const auto& [app, texts] : apps) {
    column->row(app)->click();
    settle(style);
    shoot(style, "container-style-" + OnboardingStyleApps::rawValue(app), texts);
  }
  // This call replaces the container, so style and column must not be used from here on.
  shoot(container(OnboardingStep::speed), "container-speed",
        {"162", "words a minute talking", OnboardingSpeedPage::note});
  shoot(container(OnboardingStep::streak), "container-streak",
        {"Remind me each morning", "Show my streak at the top of the screen"});
}

} // namespace
} // namespace orv
