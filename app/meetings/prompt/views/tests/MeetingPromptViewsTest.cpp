// The meeting prompt's views on a private X server: the notch view's forms and words, the level
// bars, pulse dot, live-panel button and analysis steps; then the whole prompt window over the
// notch: where it sits, the input focus, clicks through and on it, and one picture per mode.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/capture/MeetingAudioLevels.h"
#include "app/meetings/panel/views/MeetingAnalysisStepsView.h"
#include "app/meetings/prompt/MeetingPromptPanel.h"
#include "app/meetings/prompt/views/LivePanelButton.h"
#include "app/meetings/prompt/views/MeetingNotchLevelBars.h"
#include "app/meetings/prompt/views/MeetingNotchView.h"
#include "app/meetings/prompt/views/MeetingPromptRoot.h"
#include "app/meetings/prompt/views/MeetingPromptWindow.h"
#include "app/meetings/prompt/views/MeetingPulseDot.h"
#include "app/meetings/views/MeetingFinishCardView.h"
#include "app/meetings/views/MeetingSaveAnimation.h"
#include "app/testkit/AccessibleNamed.h"
#include "base/ManualClock.h"
#include "base/tests/PictureFolder.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/screens/X11Screens.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <filesystem>

// Xlib last: its macros clash with Qt.
#include "app/testkit/XWindowBehind.h"
#include <X11/keysym.h>

namespace orv {
namespace {

using PromptMode = MeetingPromptModel::Mode;

// Waits in real time, unlike ManualClock, which moves only when a test advances it. A condition
// that is always false turns this into a plain pause of the given length.
bool promptWait(const std::function<bool()>& done, int ms = 3000) {
  return testing::XvfbSession::waitFor(done, ms);
}

// Holds a bare notch view with a model the tests write to directly, a manual clock, and a log of
// the callbacks in the order they fired.
class MeetingNotchViewTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing::XvfbSession::ensure();
    // A named font keeps text widths from following the desktop's default; heardLines breaks its
    // lines by them.
    QApplication::setFont(QFont("DejaVu Sans"));
  }
  void SetUp() override {
    clock.setWallNow(WallTime{std::chrono::seconds(1'800'000'000)});
    // The reader looks at the member when it is called, so a test can set reduceMotion before
    // making the view.
    ReduceMotion::setReader([this] { return reduceMotion; });
    // With a 72-point wing on each side, the band is 185 + 144 = 329 wide, centred in the 520-wide
    // view.
    model.notchWidth = 185;
    model.notchHeight = 32;
  }
  void TearDown() override {
    // The view goes first, while the reader and the global settings it was built with are still in
    // place. The rest puts process-wide state back so that one test does not colour the next.
    view.reset();
    ReduceMotion::setReader([] { return false; });
    MeetingPulseDot::setUiSnapshot(false);
    MeetingAudioLevels::reset();
  }
  // Replaces any earlier view, so a reference from a previous call dangles after the next one.
  MeetingNotchView& make(bool withLivePanel = true) {
    MeetingPromptPanel::RootCallbacks c;
    c.onStart = [this] { events.push_back("start"); };
    c.onCancel = [this] { events.push_back("cancel"); };
    c.onStop = [this] { events.push_back("stop"); };
    c.onDismiss = [this] { events.push_back("dismiss"); };
    c.onAction = [this] { events.push_back("action"); };
    // Left unset, the callback stays empty, which is how a test asks for a view that cannot open
    // the live panel.
    if (withLivePanel)
      c.onOpenLivePanel = [this] { events.push_back("live"); };
    c.onOpenFinishedNote = [this] { events.push_back("note"); };
    view = std::make_unique<MeetingNotchView>(model, c, clock);
    view->resize(520, 320);
    view->show();
    return *view;
  }
  // Writes mode and expansion together, then publishes once, so the view never sees the new mode
  // with the old expansion.
  void set(PromptMode mode, bool expanded = true) {
    model.mode = std::move(mode);
    model.isExpanded = expanded;
    model.publish();
    clock.advanceSeconds(1); // transitions at their end
  }
  QImage picture() {
    view->update();
    return view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  }

  ManualClock clock;
  bool reduceMotion = false;
  MeetingPromptModel model;
  std::vector<std::string> events;
  std::unique_ptr<MeetingNotchView> view;
};

TEST_F(MeetingNotchViewTest, AFinishCardReplacesBandAndCardWhateverTheMode) {
  auto& v = make();
  for (auto mode : {PromptMode::prompt("x"), PromptMode::recording(clock.wallNow()),
                    PromptMode::processing()}) {
    set(mode);
    // Checks that the ordinary card is out first; otherwise its absence below would prove nothing
    // about the finish card.
    ASSERT_TRUE(v.isCardShown());
    model.finish = MeetingFinishCard{"Launch sync", "32 min", {}, {}, std::nullopt};
    model.publish();
    ASSERT_NE(v.finishCard(), nullptr);
    EXPECT_TRUE(v.finishCard()->isVisible());
    EXPECT_FALSE(v.isCardShown());
    EXPECT_EQ(v.button("Not now"), nullptr);
    EXPECT_EQ(v.levelBars(), nullptr);
    EXPECT_EQ(v.pulseDot(), nullptr);
    // Taking the finish card away again must delete its view, and it gives the next mode a clean
    // start.
    model.finish.reset();
    model.publish();
    EXPECT_EQ(v.finishCard(), nullptr);
  }
  // The finish card follows the model's phase.
  model.finish = MeetingFinishCard{"Launch sync", "32 min", {}, {}, 4};
  // Published along with the card, so a newly built finish card has to pick up the phase that is
  // already set.
  model.finishPhase = MeetingFinishPhase::saved;
  model.publish();
  EXPECT_EQ(v.finishCard()->phase(), MeetingFinishPhase::saved);
}

TEST_F(MeetingNotchViewTest, PreviewWordsBarsAndLabel) {
  auto& v = make();
  model.isPreview = true;
  set(PromptMode::recording(clock.wallNow()));
  ASSERT_NE(v.levelBars(), nullptr);
  EXPECT_TRUE(v.levelBars()->simulated());
  EXPECT_EQ(v.accessibleName(), "Meeting recording preview, no audio recorded");
  model.isPreview = false;
  // Only the preview flag changes here, not the mode, yet the bars have to switch from simulated
  // to real levels and the accessible names have to follow.
  model.publish();
  ASSERT_NE(v.levelBars(), nullptr);
  EXPECT_FALSE(v.levelBars()->simulated());
  EXPECT_EQ(v.accessibleName(), "Orvindle meeting, at the top centre of the screen");
  EXPECT_EQ(v.levelBars()->accessibleName(), "Recording a meeting");
}

TEST_F(MeetingNotchViewTest, HeardColumnsShowListeningOrTheirLastThreeLines) {
  auto& v = make();
  EXPECT_EQ(v.heardLines(""), QStringList{"Listening\u2026"});
  std::string longText;
  // Forty words are far more than three lines hold, so the start has to be dropped and the end
  // kept: an ellipsis opens the first line and the newest word closes the last.
  for (int i = 0; i < 40; ++i)
    longText += "word" + std::to_string(i) + " ";
  longText += "finally";
  const QStringList lines = v.heardLines(longText);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines.front().startsWith(QString("\u2026"))) << lines.front().toStdString();
  EXPECT_TRUE(lines.back().endsWith("finally"));
  EXPECT_EQ(v.heardLines("short words"), QStringList{"short words"});
}

TEST_F(MeetingNotchViewTest, LivePanelButtonNeedsBothTheFlagAndACallback) {
  // The flag stays set for both views below; only the callback differs, so the missing button in
  // the first case is down to the callback alone.
  model.hasOpenLivePanel = true;
  {
    // The inner scope ends this reference before the second make() destroys the view it refers to.
    auto& v = make(false);
    set(PromptMode::recording(clock.wallNow()));
    EXPECT_EQ(v.livePanelButton(), nullptr);
    ASSERT_NE(v.button("Stop meeting"), nullptr);
    EXPECT_EQ(v.button("Stop meeting")->accessibleName(), "Stop meeting recording and transcribe");
  }
  auto& v = make(true);
  set(PromptMode::recording(clock.wallNow()));
  ASSERT_NE(v.livePanelButton(), nullptr);
  EXPECT_TRUE(v.livePanelButton()->isVisible());
  EXPECT_EQ(v.livePanelButton()->toolTip(), "Show panel");
  v.livePanelButton()->click();
  v.button("Stop meeting")->click();
  EXPECT_EQ(events, (std::vector<std::string>{"live", "stop"}));
  // Hovered when it went away: back unhovered.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  // Sent straight to the button, so the hover does not depend on where the X pointer is.
  QApplication::sendEvent(v.livePanelButton(), &enter);
  EXPECT_TRUE(v.livePanelButton()->isHovered());
  set(PromptMode::recording(clock.wallNow()), false);
  // A button that is hidden under the pointer may get no leave event, so the collapse itself has
  // to clear the hover.
  EXPECT_FALSE(v.livePanelButton()->isHovered());
  set(PromptMode::recording(clock.wallNow()), true);
  EXPECT_FALSE(v.livePanelButton()->isHovered());
}

TEST_F(MeetingNotchViewTest, BandWordsAndGlyphsByMode) {
  auto& v = make();
  set(PromptMode::processing(), false);
  EXPECT_EQ(v.bandText(), "Saving");
  ASSERT_NE(v.saveGlyph(), nullptr);
  EXPECT_FALSE(v.saveGlyph()->finished());
  auto live = std::make_shared<MeetingLiveModel>();
  // The mode is still processing, so the change from "Saving" to "5 of 5" comes from the live
  // model's phase alone.
  live->phase.set(MeetingSessionPhase::completed);
  model.liveModel = live;
  model.publish();
  EXPECT_EQ(v.bandText(), "5 of 5");
  // Both titles count as a finished save: the band says "Done" and the glyph is at its end state.
  for (const char* title : {"Meeting saved", "Preview complete"}) {
    set(PromptMode::message(title, "d", std::nullopt), false);
    EXPECT_EQ(v.bandText(), "Done");
    EXPECT_TRUE(v.saveGlyph()->finished());
  }
  // No note, no "Done" and no saved check.
  set(PromptMode::withoutNote("Nothing was heard", "d"), false);
  EXPECT_EQ(v.bandText(), "No note");
  // The glyph object is kept but hidden, so these checks ask about visibility and not for a null
  // pointer.
  EXPECT_FALSE(v.saveGlyph()->isVisible());
  set(PromptMode::prompt("x"), false);
  ASSERT_NE(v.pulseDot(), nullptr);
  EXPECT_EQ(v.saveGlyph()->isVisible(), false);
  // Without a notch only the two wings are left: 2 x 72 = 144 wide, starting at 260 - 72 = 188.
  // Pixel 190 is therefore inside the band and pixel 180 outside it.
  model.notchWidth = 0;
  model.publish();
  EXPECT_EQ(v.bandRect(), QRectF(188, 0, 144, 32));
  // Drawn black where the band is, clear beside it.
  const QImage image = picture();
  EXPECT_EQ(image.pixel(190, 10), qRgb(0, 0, 0));
  EXPECT_EQ(qAlpha(image.pixel(180, 10)), 0);
}

TEST_F(MeetingNotchViewTest, ReturnAndEscapeAnswerTheCardsButtons) {
  auto& v = make();
  set(PromptMode::prompt("x"), false);
  EXPECT_FALSE(v.handleKey(Qt::Key_Return)) << "the collapsed band has no buttons";
  set(PromptMode::prompt("x"));
  EXPECT_TRUE(v.handleKey(Qt::Key_Return));
  EXPECT_TRUE(v.handleKey(Qt::Key_Escape));
  set(PromptMode::message("t", "d", std::nullopt));
  // A message without an action has no default button, so Return is left unanswered while Escape
  // still dismisses.
  EXPECT_FALSE(v.handleKey(Qt::Key_Return));
  EXPECT_TRUE(v.handleKey(Qt::Key_Escape));
  set(PromptMode::message("t", "d", "Open Settings"));
  ASSERT_NE(v.button("Open Settings"), nullptr);
  // The keypad's Enter counts as Return.
  EXPECT_TRUE(v.handleKey(Qt::Key_Enter));
  EXPECT_TRUE(v.handleKey(Qt::Key_Escape));
  // The two refused Return presses leave no trace: five answered keys give five entries, in the
  // order they were pressed.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "cancel", "dismiss", "action", "dismiss"}));
}

TEST_F(MeetingNotchViewTest, TheCardFadesWithoutScalingUnderReduceMotion) {
  reduceMotion = true;
  auto& v = make();
  set(PromptMode::starting(), false);
  // Expanded by hand and not through set(), which would advance a whole second and skip past the
  // fade.
  model.isExpanded = true;
  model.publish();
  clock.advanceSeconds(0.05);
  const double early = v.cardPresence();
  EXPECT_GT(early, 0);
  EXPECT_LT(early, 1);
  // 0.05 + 0.11 = 0.16 s, just beyond the 0.15 s fade, so the presence has to be exactly 1.
  clock.advanceSeconds(0.11);
  EXPECT_EQ(v.cardPresence(), 1) << "an ease-out of 0.15 s";
  // Drawn unscaled: the card's left edge is exactly at x = 20.
  const QImage image = picture();
  // The 480-wide card is centred in 520, which leaves 20 on each side. A card drawn at a smaller
  // scale would leave pixel 21 clear.
  EXPECT_EQ(image.pixel(21, 60), qRgb(0, 0, 0));
  EXPECT_EQ(qAlpha(image.pixel(18, 60)), 0);
}

TEST_F(MeetingNotchViewTest, LevelBarsRedrawCadenceAndEntrance) {
  // The level carries the time it was measured, in seconds on the same clock that the bars read.
  MeetingAudioLevels::microphone = {1, toSeconds(clock.now().time_since_epoch())};
  {
    MeetingNotchLevelBars bars(false, clock);
    EXPECT_EQ(bars.redrawInterval(), 16);
    // Bars start out unshown with an appearance of 0, and it is show() that sets off the entrance.
    EXPECT_FALSE(bars.shown());
    EXPECT_EQ(bars.appearance(), 0);
    bars.show();
    EXPECT_TRUE(bars.shown());
    clock.advanceSeconds(1);
    // The normal entrance only has to be within 0.001 of its end after a second; the reduced one
    // further down has to land on exactly 1.
    EXPECT_NEAR(bars.appearance(), 1, 1e-3);
  }
  reduceMotion = true;
  // Stamped afresh, since the clock has moved on by a second since the first level was set.
  MeetingAudioLevels::microphone = {1, toSeconds(clock.now().time_since_epoch())};
  MeetingNotchLevelBars bars(false, clock);
  // Under reduced motion the bars redraw four times a second in place of every 16 ms.
  EXPECT_EQ(bars.redrawInterval(), 250);
  bars.show();
  clock.advanceSeconds(0.16);
  EXPECT_EQ(bars.appearance(), 1) << "a 0.15 s ease-out entrance";
  const auto h = bars.barHeights();
  // At a full level the bars rise towards the middle one, index 2.
  EXPECT_GT(h[2], h[1]);
  EXPECT_GT(h[1], h[0]);
}

TEST_F(MeetingNotchViewTest, UiSnapshotFreezesThePulseButNotTheBars) {
  MeetingPulseDot moving(5, clock);
  moving.show();
  EXPECT_FALSE(moving.isStill());
  EXPECT_TRUE(moving.isTicking());
  // Three quarters of the 2.6 s period, 1.95 s after the dot was made, is where the opacity is
  // expected to be 0.44.
  clock.advanceSeconds(2.6 * 0.75);
  EXPECT_NEAR(moving.opacity(), 0.44, 1e-6);
  // Set between the two dots because a dot reads it only while it is constructed; the first one
  // stays a moving dot.
  MeetingPulseDot::setUiSnapshot(true);
  MeetingPulseDot still(5, clock);
  still.show();
  EXPECT_TRUE(still.isStill());
  EXPECT_FALSE(still.isTicking());
  EXPECT_EQ(still.opacity(), 1);
  MeetingNotchLevelBars bars(true, clock);
  bars.show();
  // Forty samples 0.37 s apart cover almost 15 s. A frozen bar would leave a single height in the
  // set, so more than ten show that simulated bars go on moving in a snapshot.
  std::set<double> middles;
  for (int i = 0; i < 40; ++i, clock.advanceSeconds(0.37))
    middles.insert(bars.barHeights()[2]);
  EXPECT_GT(middles.size(), 10u);
}

TEST_F(MeetingNotchViewTest, AnalysisStepsInTheCard) {
  auto& v = make();
  auto live = std::make_shared<MeetingLiveModel>();
  // The note needs both halves: a session waiting for its review and a backend that is offline.
  live->phase.set(MeetingSessionPhase::awaitingReview);
  live->backendStatus.set(MeetingBackendStatus::offline);
  model.liveModel = live;
  set(PromptMode::processing());
  ASSERT_NE(v.steps(), nullptr);
  EXPECT_TRUE(v.steps()->compact());
  EXPECT_TRUE(v.steps()->showsConnectionNote());
  EXPECT_TRUE(v.steps()->accessibleName().endsWith(
      "Your transcript is saved. The rest needs a connection."));
  // The steps must end inside the expanded card, even with the extra line of the connection note.
  EXPECT_LE(v.steps()->geometry().bottom(), model.expandedHeight());
  // Nothing is published on the prompt model here; the steps have to follow the live model by
  // themselves.
  live->backendStatus.set(MeetingBackendStatus::live);
  EXPECT_FALSE(v.steps()->showsConnectionNote());
  EXPECT_EQ(v.steps()->shownSteps()[4].state, MeetingAnalysisSteps::StepState::done);
  set(PromptMode::message("Meeting saved", "In your notes.", "Open"));
  ASSERT_NE(v.steps(), nullptr);
  // In a message card the steps share the space with the action button and must end above it.
  EXPECT_LE(v.steps()->geometry().bottom(), v.button("Open")->geometry().top());
}

// The whole prompt window on the X server.
class MeetingPromptUnderXvfb : public MeetingNotchViewTest {
protected:
  void SetUp() override {
    MeetingNotchViewTest::SetUp();
    // Without an X display the fatal assertion ends the set-up here, before any window is made.
    ASSERT_NE(x_, nullptr);
    screens_ = std::make_unique<X11Screens>();
    // The panel gets the real window factory and the manual clock, so its windows are genuine X
    // windows while its timing stays in the test's hands.
    panel_ = std::make_unique<MeetingPromptPanel>(
        MeetingPromptPanel::Environment{*screens_, clock, clock, notifications_,
                                        MeetingPromptWindow::factory(clock), [] { return false; }});
    panel_->onStart = [this] { events.push_back("start"); };
    panel_->onCancel = [this] { events.push_back("cancel"); };
  }
  void TearDown() override {
    // The panel goes while the screens, clock and notifications it refers to still exist. Work
    // left on the clock is then run before the base class clears the shared settings.
    panel_.reset();
    clock.runPending();
    MeetingNotchViewTest::TearDown();
  }
  // The cast holds because the factory given in SetUp makes no other kind of window.
  MeetingPromptWindow* window() { return static_cast<MeetingPromptWindow*>(panel_->window()); }
  Window xWindow() { return Window(window()->winId()); }
  // The named element of the prompt window's accessibility tree, as a screen reader finds it.
  QAccessibleInterface* control(const std::string& name) {
    return testing::accessibleNamed(QAccessible::queryAccessibleInterface(window()),
                                    QString::fromStdString(name));
  }
  void showAndWait() {
    // A fatal assertion in a helper returns only from the helper; the calling test goes on.
    ASSERT_TRUE(promptWait([this] { return behind_.isViewable(xWindow()); }));
  }
  // Moves the pointer and lets the panel's poll see it.
  void pointTo(int x, int y) {
    // The motion is real but the poll runs on the manual clock: the first pause lets the event
    // arrive, the advance makes the poll due, and the last pause lets its effects settle.
    XTestFakeMotionEvent(x_, -1, x, y, 0);
    XFlush(x_);
    promptWait([] { return false; }, 60);
    clock.advanceSeconds(0.05);
    promptWait([] { return false; }, 60);
  }
  // Names no target window: the X server sends the key to whichever window has the focus, so an
  // answer also proves where the focus is.
  void typeKey(KeySym sym) {
    const KeyCode code = XKeysymToKeycode(x_, sym);
    XTestFakeKeyEvent(x_, code, True, 0);
    XTestFakeKeyEvent(x_, code, False, 0);
    XFlush(x_);
  }

  NotificationCenter notifications_{clock};
  std::unique_ptr<X11Screens> screens_;
  std::unique_ptr<MeetingPromptPanel> panel_;
  // Declared before x_, which is initialised from its display.
  testing::XWindowBehind behind_{0x335577};
  Display* x_ = behind_.display();
};

TEST_F(MeetingPromptUnderXvfb, SitsAtTheTopCentreAndLeavesTheFocusAlone) {
  // Parks the pointer well below the window, so that the prompt does not open already hovered.
  pointTo(100, 900);
  panel_->showPrompt("Google Meet in Chrome");
  showAndWait();
  // The screen's centre is at 960, so half of the 520-wide window puts its left edge at 700.
  EXPECT_EQ(window()->geometry(), QRect(960 - 260, 0, 520, 320));
  EXPECT_EQ(panel_->model().notchWidth, 185);
  // Gives a wrongly taken focus time to show up before the check that nothing moved.
  promptWait([] { return false; }, 200);
  EXPECT_EQ(behind_.focus(), behind_.window());
  // Outside the band: the click reaches the window behind.
  behind_.click(960 - 200, 100);
  // At (760, 100) the click is inside the window's frame but below the 32-high band and left of
  // its edge at about 795, so it must pass through.
  EXPECT_TRUE(behind_.got(ButtonPress));
  // Hovering the band expands the card; its button acts on the first click.
  pointTo(960, 10);
  // Fatal, because the button looked up next exists only on the expanded card.
  ASSERT_TRUE(panel_->model().isExpanded);
  const QPushButton* start = window()->root()->notch()->button("Start recording");
  ASSERT_NE(start, nullptr);
  const QPoint centre = start->mapToGlobal(start->rect().center());
  // The whole screen as a user sees it: the card hanging from the top centre.
  const auto folder = orv::testing::pictureFolder("meeting-prompt-snapshots");
  std::filesystem::create_directories(folder);
  clock.advanceSeconds(1);
  promptWait([] { return false; }, 100);
  QGuiApplication::primaryScreen()->grabWindow(0).save(
      QString::fromStdString((folder / "screen-prompt.png").string()));
  pointTo(centre.x(), centre.y());
  behind_.click(centre.x(), centre.y());
  EXPECT_TRUE(promptWait([this] { return events.size() == 1; }));
  // Waits 200 ms for a press that must not come: the card's click may not also reach the window
  // behind.
  EXPECT_FALSE(behind_.got(ButtonPress, 200));
  EXPECT_EQ(events, (std::vector<std::string>{"start"}));
  // The click gave it the keyboard: Escape answers; hiding hands the focus back.
  ASSERT_TRUE(promptWait([this] { return behind_.focus() == xWindow(); }));
  // Escape presses the card's cancel button, which adds the second event. It does not hide the
  // prompt, so the test does that itself.
  typeKey(XK_Escape);
  EXPECT_TRUE(promptWait([this] { return events.size() == 2; }));
  panel_->hide();
  EXPECT_TRUE(promptWait([this] { return behind_.focus() == behind_.window(); }));
}

TEST_F(MeetingPromptUnderXvfb, TheFinishCardsChipsAndOpenNoteAreFoundAndPressedByName) {
  std::vector<int64_t> opened;
  panel_->onOpenNote = [&](int64_t id) { opened.push_back(id); };
  MeetingFinishCard card{"Weekly launch sync", "32 min", {}, {"Ship on Friday"}, std::nullopt};
  card.people = {{0, "You", true, 0}, {1, "Sam Lee", false, 1}, {2, "Them", false, 2}};
  panel_->showFinishCard(card);
  showAndWait();
  // While saving only the card's own name is there: no chip, no button.
  EXPECT_NE(control("Saving meeting"), nullptr);
  EXPECT_EQ(control("Sam Lee"), nullptr);
  EXPECT_EQ(control("Open the meeting note"), nullptr);

  // The saved card carries the note's id, which the press at the end has to bring back unchanged.
  card.noteID = 12;
  panel_->showSavedCard(card);
  // Moves past the saving stage, so the phase check below finds the saved state.
  clock.advanceSeconds(1.3);
  promptWait([] { return false; }, 50);
  ASSERT_EQ(panel_->model().finishPhase, MeetingFinishPhase::saved);
  EXPECT_NE(control("Meeting saved to Meeting notes. Weekly launch sync"), nullptr);
  for (const char* name : {"You", "Sam Lee", "Them"}) {
    QAccessibleInterface* chip = control(name);
    ASSERT_NE(chip, nullptr) << name;
    EXPECT_EQ(chip->role(), QAccessible::StaticText) << name;
    EXPECT_FALSE(chip->rect().isEmpty()) << name;
  }
  QAccessibleInterface* open = control("Open the meeting note");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->role(), QAccessible::Button);
  ASSERT_NE(open->actionInterface(), nullptr);
  // Pressed through the accessibility interface, as assistive software would do it, with no
  // pointer or focus involved.
  open->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(opened, (std::vector<int64_t>{12}));
}

TEST_F(MeetingPromptUnderXvfb, TheExpandedCardsTextsAreFoundByName) {
  // Pairs a way to show one mode with the exact names its expanded card must offer; the first name
  // also labels failures.
  struct Case {
    std::function<void()> show;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {[this] { panel_->showPrompt("Weekly sync in Chrome"); },
       {"Record this meeting?", "Weekly sync in Chrome"}},
      {[this] { panel_->showStarting(); },
       {"Starting meeting recording", "Getting your microphone and the call audio ready."}},
      {[this] {
         panel_->model().you = "Ship the beta on Friday.";
         // An empty column is still read out, with "Listening…" in place of heard words.
         panel_->model().them = "";
         panel_->showRecording(clock.wallNow());
       },
       {"Recording meeting", "You, Ship the beta on Friday.", "Them, Listening\u2026"}},
      {[this] { panel_->showProcessing(); },
       {"Analysing your meeting", "Your recording is being turned into notes."}},
      {[this] {
         panel_->showMessage("Meeting recording is not available",
                             "Meeting transcripts are made on this computer.", std::nullopt);
       },
       {"Meeting recording is not available", "Meeting transcripts are made on this computer."}},
  };
  pointTo(100, 900);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.front());
    c.show();
    // Folded through the model first, so that each case proves its texts are absent before it
    // proves they appear.
    panel_->model().isExpanded = false;
    panel_->model().publish();
    showAndWait();
    // Folded into the band, the card's texts are not there to read.
    for (const auto& name : c.names)
      EXPECT_EQ(control(name), nullptr) << name;
    // At y = 40 the pointer is below the band but on the card, which keeps the card out while the
    // clock advances.
    pointTo(960, 40);
    panel_->model().isExpanded = true;
    panel_->model().publish();
    clock.advanceSeconds(1);
    for (const auto& name : c.names) {
      QAccessibleInterface* text = control(name);
      ASSERT_NE(text, nullptr) << name;
      EXPECT_EQ(text->role(), QAccessible::StaticText) << name;
      EXPECT_EQ(text->childCount(), 0) << name; // one element, label and text together
    }
    pointTo(100, 900);
  }
}

TEST_F(MeetingPromptUnderXvfb, OnePicturePerMode) {
  const auto folder = orv::testing::pictureFolder("meeting-prompt-snapshots");
  std::filesystem::create_directories(folder);
  // Set before the first prompt builds its dot, so the pictures do not depend on where the pulse
  // happens to be.
  MeetingPulseDot::setUiSnapshot(true);
  pointTo(100, 900);
  auto shoot = [&](const std::string& name, bool expanded) {
    // The pointer on the card keeps it out; away from it lets it fold.
    if (expanded)
      pointTo(960, 40);
    else
      pointTo(100, 900);
    panel_->model().isExpanded = expanded;
    panel_->model().publish();
    // Lets the fold or unfold finish before the picture is taken.
    clock.advanceSeconds(1.5);
    showAndWait();
    promptWait([] { return false; }, 50);
    const QImage image = window()->root()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    image.save(QString::fromStdString((folder / ("prompt-" + name + ".png")).string()));
    // x = 110 is inside the collapsed band, which starts at about 95, and inside the card, which
    // starts at 20. The clear pixel near the bottom left corner lies outside both.
    EXPECT_EQ(image.pixel(260 - 150, 5), qRgb(0, 0, 0)) << name; // the band or card
    EXPECT_EQ(qAlpha(image.pixel(2, 318)), 0) << name;
  };
  panel_->showPrompt("Weekly sync \u00b7 meet.google.com in Chrome");
  shoot("prompt", true);
  shoot("prompt-band", false);
  panel_->showStarting();
  shoot("starting", true);
  // Stamped 1.5 s ahead because shoot() advances the clock by 0.05 + 1.5 s first; the level is
  // then only 0.05 s old in the recording picture.
  MeetingAudioLevels::microphone = {0.8f, toSeconds(clock.now().time_since_epoch()) + 1.5};
  panel_->model().you = "So I think we should ship the beta on Friday and hold the launch post.";
  panel_->model().them = "";
  panel_->model().hasOpenLivePanel = true;
  // 754 s is 12 minutes and 34 seconds of recording so far.
  panel_->showRecording(clock.wallNow() - std::chrono::seconds(754));
  shoot("recording", true);
  shoot("recording-band", false);
  auto live = std::make_shared<MeetingLiveModel>();
  live->phase.set(MeetingSessionPhase::finalising);
  live->finalisingProgress.set(0.45);
  panel_->model().liveModel = live;
  panel_->showProcessing();
  shoot("processing", true);
  shoot("processing-band", false);
  // Dropped so that the message pictures are drawn without the live session's progress.
  panel_->model().liveModel.reset();
  panel_->showMessage("Meeting recording is not available",
                      "Meeting transcripts are made on this computer, which needs a supported "
                      "speech engine.",
                      std::nullopt);
  shoot("message", true);
  panel_->showMessage("Meeting saved", "Your notes are ready in Meeting notes.", "Open note");
  shoot("message-action", true);
  panel_->showWithoutNote("Nothing was heard",
                          "Neither side said anything we could transcribe, so no note was made. "
                          "The audio is kept in ~/.local/share/Orvindle/Meetings.");
  shoot("without-note", true);
  shoot("without-note-band", false);
  MeetingFinishCard card{
      "Weekly launch sync", "32 min", {}, {"Ship on Friday", "Send the deck"}, std::nullopt};
  card.people = {{0, "You", true, 0}, {1, "Sam Lee", false, 1}};
  panel_->showFinishCard(card);
  // The finish card takes the place of band and card alike, so it is shot with the model
  // collapsed.
  shoot("saving", false);
  card.noteID = 12;
  panel_->showSavedCard(card);
  clock.advanceSeconds(1.3);
  shoot("saved", false);
  panel_->hide();
  // Set while the prompt is hidden, so the next one is shown as a preview from the start.
  panel_->model().isPreview = true;
  panel_->model().hasOpenLivePanel = false;
  panel_->showPrompt("Weekly sync");
  shoot("preview", true);
  panel_->showRecording(clock.wallNow());
  shoot("preview-recording", true);
}

} // namespace
} // namespace orv
