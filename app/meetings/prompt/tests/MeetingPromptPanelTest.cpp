// The prompt panel on scripted screens, pointer and window, driven by the manual clock.
#include "app/meetings/prompt/MeetingPromptPanel.h"

#include "app/notch/NotchPillController.h"
#include "base/ManualClock.h"
#include "platform/screens/ScriptedScreens.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Records what the panel does to its window.
class RecordedPromptWindow final : public MeetingPromptPanel::Window {
public:
  ScreenRect frame() const override { return frame_; }
  void setFrame(const ScreenRect& frame) override {
    frame_ = frame;
    // Counts the calls and not the changes, so a test can tell that the panel did not place the
    // window again.
    ++placements;
  }
  void setInteractiveRect(const ScreenRect& rect) override { rect_ = rect; }
  ScreenRect interactiveRect() const override { return rect_; }
  bool isVisible() const override { return visible; }
  double alpha() const override { return alpha_; }
  void setAlpha(double alpha, bool animated) override {
    // The opacity jumps to its target at once even for an animated fade. The flag keeps what was
    // asked for, so tests need not wait for a fade.
    alpha_ = alpha;
    lastFadeAnimated = animated;
  }
  bool ignoresMouse() const override { return ignores; }
  void setIgnoresMouse(bool i) override { ignores = i; }
  void orderFront(bool makeKey) override {
    visible = true;
    // Overwritten on each call, so it tells what the latest presentation asked for and not whether
    // the window ever had the keyboard.
    madeKey = makeKey;
  }
  void orderOut() override { visible = false; }

  ScreenRect frame_, rect_;
  bool visible = false, ignores = false, madeKey = false, lastFadeAnimated = false;
  double alpha_ = 1;
  int placements = 0;
};

class MeetingPromptPanelTest : public ::testing::Test {
protected:
  // The second screen spans x from 1920 to 3200. The pointer starts at (500, 400), on the first
  // screen but outside the prompt's window there (x from 700 to 1220), so showing the prompt
  // starts no hover.
  MeetingPromptPanelTest() {
    // A notched 1920 x 1080 screen with a 37-point inset, and an external one to its right.
    screens.setScreens({ScriptedScreens::make(0, 0, 1920, 1080, 37, 1),
                        ScriptedScreens::make(1920, 0, 1280, 800, 0, 2)});
    screens.setPointer({500, 400});
    panel.onStart = [this] { events.push_back("start"); };
    panel.onCancel = [this] { events.push_back("cancel"); };
    panel.onExpansionChanged = [this](bool e) { events.push_back(e ? "expand" : "collapse"); };
    panel.onOpenNote = [this](int64_t id) { events.push_back("open " + std::to_string(id)); };
    panel.onFinishClosed = [this] { events.push_back("closed"); };
  }
  // The cast holds because the factory below makes no other kind of window. A test has to show
  // something first, so that there is a window to look at.
  RecordedPromptWindow& window() { return *static_cast<RecordedPromptWindow*>(panel.window()); }
  // A point in the 520 x 320 window's own bottom-up coordinates, on screen.
  void pointAt(double x, double y) {
    // Uses the frame the panel last set, so the window must be placed already. With the frame at
    // (700, 760), the point (260, 310) becomes (960, 1070).
    const ScreenRect f = window().frame();
    screens.setPointer({f.x + x, f.y + y});
  }
  // One pointer poll by default. A longer advance runs the polls and delayed steps that fall due
  // in it.
  void tick(double s = 1.0 / 60) { clock.advanceSeconds(s); }
  // Without an ID this is the card of a note still being saved; with one, the note can be opened.
  MeetingFinishCard card(std::optional<int64_t> id = std::nullopt) {
    return {"Launch sync", "32 min", {}, {"Ship Friday"}, id};
  }

  // The panel keeps references to the clock, screens and notifications, and its callbacks use the
  // pill flag and events. They are declared before it so that they are destroyed after it.
  ManualClock clock;
  ScriptedScreens screens;
  NotificationCenter notifications{clock};
  bool pill = false;
  std::vector<std::string> events;
  // The clock is passed twice, as the clock and as the main executor, so advancing the time also
  // runs the panel's timers.
  MeetingPromptPanel panel{{screens, clock, clock, notifications,
                            [this](MeetingPromptModel&, MeetingPromptPanel::RootCallbacks c) {
                              callbacks = c;
                              return std::make_unique<RecordedPromptWindow>();
                            },
                            [this] { return pill; }}};
  MeetingPromptPanel::RootCallbacks callbacks;
};

TEST_F(MeetingPromptPanelTest, PlacesOnTheNotchedScreenWhereTheFocusIs) {
  EXPECT_FALSE(panel.placedInNotch());
  // The pointer is on the external screen and the focus on the notched one, so the two rules
  // disagree and the result shows which one wins.
  screens.setPointer({2500, 400}); // the focused window's screen comes first
  screens.setFocusedScreen(0);
  panel.showPrompt("Weekly sync");
  EXPECT_EQ(panel.placedInNotch(), std::optional<bool>(true));
  EXPECT_EQ(window().frame(), (ScreenRect{960 - 260, 1080 - 320, 520, 320}));
  EXPECT_EQ(panel.model().notchHeight, 37);
  EXPECT_EQ(panel.model().notchWidth, 185);
  // Collapsed: the notch plus 72 points each side, at the top edge.
  EXPECT_EQ(window().interactiveRect(), (ScreenRect{(520 - 329) / 2.0, 320 - 37, 329, 37}));
  EXPECT_TRUE(panel.isShowingPrompt());
  EXPECT_FALSE(window().madeKey) << "a detected call never takes the keyboard";
  panel.showStarting();
  // This follows the mode and not the window, which is still on screen while the recording starts.
  EXPECT_FALSE(panel.isShowingPrompt());
}

TEST_F(MeetingPromptPanelTest, WithoutANotchTheScreenUnderThePointerGetsA144PointBand) {
  Screen plain = ScriptedScreens::make(1920, 0, 1280, 800, 0, 2);
  Screen top = ScriptedScreens::make(0, 0, 1920, 1080, 0, 1);
  // With the visible frame equal to the whole frame there is no top panel to measure, which leads
  // to the fallback of 32. This screen is checked through the static function at the end; the
  // prompt goes to the other one.
  top.visibleFrame = top.frame; // no top panel: 32
  screens.setScreens({top, plain});
  screens.setPointer({2500, 400}); // and the desktop names no focused window
  panel.showPrompt("Weekly sync");
  EXPECT_EQ(window().frame(), (ScreenRect{1920 + 640 - 260, 800 - 320, 520, 320}));
  EXPECT_EQ(panel.model().notchWidth, 0);
  EXPECT_EQ(panel.model().notchHeight, 24); // the scripted screen's top panel
  // The two wings alone, centred: (520 − 144) / 2 = 188, and 24 points down from the top edge at
  // 320.
  EXPECT_EQ(window().interactiveRect(), (ScreenRect{188, 320 - 24, 144, 24}));
  EXPECT_EQ(MeetingPromptPanel::notchBandSize(top), (MeetingPromptPanel::Band{0, 32}));
}

// A call in a window on the external screen: the prompt goes there, as a band at its top edge,
// though the notched screen has the pointer.
TEST_F(MeetingPromptPanelTest, TheFocusedWindowsScreenWithoutANotchGetsTheBand) {
  // The fixture's pointer stays on the notched screen, so the focus alone moves the prompt to the
  // external one.
  screens.setFocusedScreen(1);
  panel.showPrompt("Weekly sync");
  EXPECT_EQ(window().frame(), (ScreenRect{1920 + 640 - 260, 800 - 320, 520, 320}));
  EXPECT_EQ(panel.model().notchWidth, 0);
  EXPECT_EQ(panel.model().notchHeight, 24);
}

TEST_F(MeetingPromptPanelTest, PlacedAgainOnlyAtTheFirstPresentationAfterAHide) {
  panel.showPrompt("a");
  // The screens change while the window is up. Changing the mode presents it again but must not
  // move it, so the count stays at 1 and the old 37-point band remains in the model.
  screens.setScreens({ScriptedScreens::make(0, 0, 2560, 1440, 40, 1)});
  panel.showRecording(WallTime{});
  panel.showMessage("t", "d", std::nullopt);
  EXPECT_EQ(window().placements, 1);
  EXPECT_EQ(panel.model().notchHeight, 37);
  panel.hide();
  EXPECT_FALSE(window().visible);
  EXPECT_FALSE(panel.isPointerTracking());
  // After a hide the next presentation measures the screens afresh: the band is now 40 and the
  // window is centred on 2560 / 2.
  panel.showPrompt("b");
  EXPECT_EQ(window().placements, 2);
  EXPECT_EQ(panel.model().notchHeight, 40);
  EXPECT_EQ(window().frame().x, 1280 - 260);
}

TEST_F(MeetingPromptPanelTest, HoverExpandsAtOnceAndCollapsesAfterTheToleranceAndDelay) {
  panel.showPrompt("Weekly sync");
  const double h = 157; // 37 + 120
  pointAt(260, 310);    // in the collapsed band
  tick();
  EXPECT_TRUE(panel.model().isExpanded);
  // The card is 480 wide and centred, hence x = 20, and reaches from the top edge down to 320 −
  // 157 = 163.
  EXPECT_EQ(window().interactiveRect(), (ScreenRect{20, 320 - h, 480, h}));
  EXPECT_FALSE(window().ignoresMouse());
  // Within 8 points of the expanded card, for as long as it likes.
  pointAt(20 - 7, 200);
  // The tolerance puts the left limit at 20 − 8 = 12, so x = 13 still counts as inside even after
  // a full second.
  tick(1);
  EXPECT_TRUE(panel.model().isExpanded);
  // Outside for up to 0.18 s.
  pointAt(5, 100);
  // At x = 5 the pointer is past the tolerance, but 0.1 s is less than the delay of 0.18 s.
  tick(0.1);
  EXPECT_TRUE(panel.model().isExpanded);
  pointAt(260, 250);
  // Coming back inside restarts the delay. Without that, the earlier 0.1 s and the next 0.17 s
  // would add up to more than 0.18 s and collapse the card.
  tick(0.05);
  pointAt(5, 100);
  tick(0.17);
  EXPECT_TRUE(panel.model().isExpanded);
  // Clicks pass through as soon as the pointer leaves the rectangle, before the card collapses.
  EXPECT_TRUE(window().ignoresMouse()) << "the pointer is outside the rectangle";
  tick(0.05);
  EXPECT_FALSE(panel.model().isExpanded);
  EXPECT_EQ(events, (std::vector<std::string>{"expand", "collapse"}));
  // The rectangle shrinks 0.24 s after the collapse.
  EXPECT_EQ(window().interactiveRect().width, 480);
  tick(0.25);
  EXPECT_EQ(window().interactiveRect().width, 329);
}

TEST_F(MeetingPromptPanelTest, ARefusalOrAMeetingWithoutANoteShowsItsReasonWithoutHover) {
  panel.showRefusal("Meeting recording is not available", "Why it is not.");
  pointAt(5, 5); // far from the band
  EXPECT_TRUE(panel.model().mode.refused);
  EXPECT_TRUE(panel.model().isExpanded);
  tick(3.9);
  EXPECT_TRUE(panel.model().isExpanded);
  // This makes 4.1 s in all. The card closes as the hold of 4.0 s ends; adding the hover delay of
  // 0.18 s to it would keep the card open here.
  tick(0.2);
  EXPECT_FALSE(panel.model().isExpanded);
  // A meeting without a note says so without hover too, for eight seconds.
  panel.showWithoutNote("Transcription failed", "Original audio remains in the folder.");
  EXPECT_TRUE(panel.model().mode.madeNoNote);
  EXPECT_TRUE(panel.model().isExpanded);
  tick(7.9);
  EXPECT_TRUE(panel.model().isExpanded);
  tick(0.2);
  EXPECT_FALSE(panel.model().isExpanded);
  // An ordinary message opens only on hover.
  panel.showMessage("Preview complete", "No audio was recorded.", std::nullopt);
  tick();
  EXPECT_FALSE(panel.model().mode.refused);
  EXPECT_FALSE(panel.model().isExpanded);
}

TEST_F(MeetingPromptPanelTest, HideDuringACollapseResetsTheRectangleAtOnce) {
  panel.showRecording(WallTime{});
  pointAt(260, 310);
  tick();
  pointAt(5, 5);
  // Long enough outside for the collapse at about 0.18 s, but not for the mask update 0.24 s after
  // it, so the hide falls between the two.
  tick(0.25);
  ASSERT_FALSE(panel.model().isExpanded);
  ASSERT_TRUE(panel.hasPendingMaskUpdate());
  panel.hide();
  // The delayed update is cancelled and its work done now, so a later show can't begin with the
  // wide rectangle still taking clicks.
  EXPECT_FALSE(panel.hasPendingMaskUpdate());
  EXPECT_EQ(window().interactiveRect().width, 329);
  EXPECT_FALSE(panel.model().isExpanded);
}

TEST_F(MeetingPromptPanelTest, ThePillFadesThePanelOutAndBack) {
  panel.showRecording(WallTime{});
  pointAt(260, 310);
  tick();
  ASSERT_TRUE(panel.model().isExpanded);
  // The flag changes before the notification goes out, because the panel learns the pill's state
  // by asking the environment, which reads this flag.
  pill = true;
  notifications.post(NotchPillController::visibilityChangedNotification);
  tick();
  EXPECT_EQ(window().alpha(), 0);
  EXPECT_TRUE(window().lastFadeAnimated);
  EXPECT_TRUE(window().ignoresMouse());
  EXPECT_FALSE(panel.model().isExpanded) << "collapses at once while the pill shows";
  // The pointer is still on the band, so a second of polls would open the card again if hovering
  // counted while the pill shows.
  tick(1);
  EXPECT_FALSE(panel.model().isExpanded);
  pill = false;
  notifications.post(NotchPillController::visibilityChangedNotification);
  tick();
  EXPECT_EQ(window().alpha(), 1);
  EXPECT_FALSE(window().ignoresMouse());
  // A show while the pill is up starts transparent, without a fade.
  panel.hide();
  pill = true;
  // The pill was already up, so the opacity has to be set as part of presenting: no notification
  // comes to do it.
  panel.showPrompt("x");
  EXPECT_EQ(window().alpha(), 0);
  EXPECT_FALSE(window().lastFadeAnimated);
}

TEST_F(MeetingPromptPanelTest, ThePointerPollRunsSixtyTimesASecondOnlyWhileShown) {
  panel.showPrompt("x");
  EXPECT_TRUE(panel.isPointerTracking());
  // The poll is the only timer a plain prompt needs. Afterwards none may be left, or a hidden
  // panel would go on polling.
  EXPECT_EQ(clock.pendingTimers(), 1u);
  panel.hide();
  tick(1);
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST_F(MeetingPromptPanelTest, FinishCardTimelines) {
  struct FinishCase {
    double savedAfter;  // showSavedCard this long after showFinishCard
    double savingUntil; // seconds after showFinishCard when saved begins
  };
  // A card saved after 0.3 s or at once waits for the 1.2 s minimum. One saved after 5 s is long
  // past it and turns to saved right away.
  for (const FinishCase c : {FinishCase{0.3, 1.2}, FinishCase{5, 5}, FinishCase{0, 1.2}}) {
    SCOPED_TRACE(c.savedAfter);
    events.clear();
    panel.hide();
    panel.showFinishCard(card());
    // A finish card takes the pointer over a fixed rectangle, whatever mode lies beneath it.
    EXPECT_EQ(window().interactiveRect(), MeetingPromptPanel::finishRect);
    EXPECT_EQ(panel.model().finishPhase, MeetingFinishPhase::saving);
    tick(c.savedAfter);
    panel.showSavedCard(card(7));
    tick(c.savingUntil - c.savedAfter - 0.01);
    EXPECT_EQ(panel.model().finishPhase, MeetingFinishPhase::saving);
    tick(0.02);
    EXPECT_EQ(panel.model().finishPhase, MeetingFinishPhase::saved);
    // The card with the ID arrives together with the saved phase.
    EXPECT_EQ(panel.model().finish->noteID, std::optional<int64_t>(7));
    // The saved phase is about 0.01 s old, so this reaches 3.59 s, just short of 3.6 s; the next
    // 0.03 s crosses it and the fold begins.
    tick(3.58);
    EXPECT_EQ(panel.model().finishPhase, MeetingFinishPhase::saved);
    tick(0.03);
    EXPECT_EQ(panel.model().finishPhase, MeetingFinishPhase::folding);
    // The fold began 3.6 s into the saved phase and ends at 4.2 s. This stops at about 4.17 s with
    // the card still there, and the next step reaches 4.22 s.
    tick(0.55);
    EXPECT_TRUE(panel.model().finish);
    tick(0.05);
    EXPECT_FALSE(panel.model().finish);
    EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
    EXPECT_TRUE(window().visible) << "folding leaves the window to the coordinator";
  }
}

TEST_F(MeetingPromptPanelTest, AHoveredCardStaysUntilThePointerLeaves) {
  panel.showFinishCard(card());
  panel.showSavedCard(card(7));
  tick(1.3);
  pointAt(260, 250); // on the card
  // By now 5.3 s have passed, though without the pointer the fold would have begun at 1.2 + 3.6 =
  // 4.8 s.
  tick(4);
  EXPECT_TRUE(panel.model().finishHovered);
  EXPECT_EQ(panel.model().finishPhase, MeetingFinishPhase::saved);
  EXPECT_FALSE(panel.model().isExpanded) << "no hover expansion under a card";
  pointAt(5, 5);
  tick(0.26); // the next 0.25 s check folds
  EXPECT_EQ(panel.model().finishPhase, MeetingFinishPhase::folding);
}

TEST_F(MeetingPromptPanelTest, OpeningTheNoteFoldsAndClosesAfterSixTenths) {
  panel.showFinishCard(card());
  panel.openFinishedNote(); // no note ID yet: nothing
  EXPECT_TRUE(events.empty());
  panel.showSavedCard(card(42));
  tick(1.3);
  // Goes the way a click in the view does, through the callbacks given to the window, while the
  // call above went straight to the panel.
  callbacks.onOpenFinishedNote();
  EXPECT_EQ(events, (std::vector<std::string>{"open 42"}));
  EXPECT_EQ(panel.model().finishPhase, MeetingFinishPhase::folding);
  tick(0.61);
  EXPECT_EQ(events, (std::vector<std::string>{"open 42", "closed"}));
  // The saved phase would have ended at 4.8 s. A timer left running would fold and close a second
  // time within these 10 s.
  tick(10);
  EXPECT_EQ(events.size(), 2u) << "the saved step's timer was cancelled";
}

TEST_F(MeetingPromptPanelTest, AModeChangeOrHideRemovesTheCardWithoutClosing) {
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    events.clear();
    // The prompt lies under the card, so the first variant asks for the very mode already set. The
    // card must go even though the mode doesn't change.
    panel.showPrompt("first");
    panel.showFinishCard(card());
    panel.showSavedCard(card(1));
    // The card is in its saved phase, with the step that would fold it still waiting.
    tick(2);
    if (variant == 0)
      panel.showPrompt("first"); // the same mode again
    else if (variant == 1)
      panel.showMessage("t", "d", std::nullopt);
    else
      panel.hide();
    EXPECT_FALSE(panel.model().finish);
    EXPECT_FALSE(panel.model().finishHovered);
    tick(10);
    EXPECT_FALSE(panel.model().finish) << "a replaced card never comes back";
    // The closed callback belongs to a card that folded by itself or was opened. A replaced or
    // hidden one goes without it.
    EXPECT_TRUE(events.empty());
  }
}

TEST_F(MeetingPromptPanelTest, AShownCardGoesBackToSavingOnANewFinishCard) {
  panel.showFinishCard(card());
  panel.showSavedCard(card(3));
  tick(2);
  ASSERT_EQ(panel.model().finishPhase, MeetingFinishPhase::saved);
  panel.showFinishCard(card());
  EXPECT_EQ(panel.model().finishPhase, MeetingFinishPhase::saving);
  // Well past the 4.8 s at which the first card would have folded. Saving has no time limit of its
  // own, so without a new saved card it simply stays.
  tick(10);
  EXPECT_EQ(panel.model().finishPhase, MeetingFinishPhase::saving) << "the old step stopped";
  EXPECT_TRUE(events.empty());
}

TEST_F(MeetingPromptPanelTest, RootCallbacksReachThePanelAndPreviewTakesTheKeyboard) {
  panel.showPrompt("x");
  callbacks.onStart();
  callbacks.onCancel();
  // Calling an empty std::function throws, so the panel has to check for one before passing the
  // event on.
  callbacks.onStop(); // no callback set: skipped
  EXPECT_EQ(events, (std::vector<std::string>{"start", "cancel"}));
  panel.model().isPreview = true;
  // The window is already up, but a mode change brings it to the front again and decides anew
  // whether to take the keyboard.
  panel.showRecording(WallTime{});
  EXPECT_TRUE(window().madeKey);
}

TEST(MeetingPromptPanelLife, CallbacksAndTimersOutlivingThePanelDoNothing) {
  ManualClock clock;
  ScriptedScreens screens;
  screens.setScreens({ScriptedScreens::make(0, 0, 1920, 1080, 32, 1)});
  NotificationCenter notifications{clock};
  MeetingPromptPanel::RootCallbacks callbacks;
  auto panel = std::make_unique<MeetingPromptPanel>(MeetingPromptPanel::Environment{
      screens, clock, clock, notifications,
      [&](MeetingPromptModel&, MeetingPromptPanel::RootCallbacks c) {
        callbacks = c;
        return std::make_unique<RecordedPromptWindow>();
      },
      [] { return false; }});
  int started = 0;
  panel->onStart = [&] { ++started; };
  panel->showFinishCard({});
  // Leaves work behind on the executor: the pointer poll and the wait for the saving phase to end.
  panel->showSavedCard({});
  panel.reset();
  // The test's copy of the callbacks stands in for a view that outlives the panel. The call must
  // neither reach the destroyed panel nor raise the counter.
  callbacks.onStart();
  clock.advanceSeconds(10);
  notifications.post(NotchPillController::visibilityChangedNotification);
  // Runs what is still queued, so a delivery waiting from the post also gets its turn after the
  // panel is gone.
  clock.runPending();
  EXPECT_EQ(started, 0);
}

} // namespace
} // namespace orv
