// The live tabs as widgets on the offscreen platform, driven by a scripted live model and the
// manual clock.
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/views/MeetingActionCardView.h"
#include "app/meetings/panel/views/MeetingActionsSection.h"
#include "app/meetings/panel/views/MeetingEntranceEffect.h"
#include "app/meetings/panel/views/MeetingPeopleSection.h"
#include "app/meetings/panel/views/MeetingPulsingDot.h"
#include "app/meetings/panel/views/MeetingSpeakerCard.h"
#include "app/meetings/panel/views/MeetingSpeakerRenamePopover.h"
#include "app/meetings/panel/views/MeetingTopicCardView.h"
#include "app/meetings/panel/views/MeetingTopicsFlowLayout.h"
#include "app/meetings/panel/views/MeetingTopicsSection.h"
#include "app/meetings/panel/views/MeetingTranscriptBlockCard.h"
#include "app/meetings/panel/views/MeetingTranscriptSection.h"
#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "base/ManualClock.h"
#include "platform/screens/ReduceMotion.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace orv {
namespace {

// Exercises the transcript, topics, actions and people tabs by setting values in a shared live
// model and reading back ids, texts, geometry and callbacks from the widgets. The manual clock
// decides where an animation stands, while real event processing delivers deferred refreshes and
// frame timers; a test that needs a finished motion has to advance both. One application object
// serves the whole process and is created on first use, before a widget is made. The reduce motion
// setting is shared by the process too, so the fixture puts it back before each test.
QApplication& liveTabsApp() {
  // QApplication keeps a reference to argc and to the argument array for as long as it lives, so
  // both have to be static.
  static int argc = 1;
  static char name[] = "orv-meeting-tabs-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's exit routines would run after statics they still use are gone.
  static auto* application = [] {
    auto* a = new QApplication(argc, argv);
    // Pinned once for the process. Line wrapping, and with it card heights and scroll ranges,
    // depends on the font.
    testing::pinDejaVuFonts();
    return a;
  }();
  return *application;
}

void liveTabsSettle() {
  // Handling a deferred refresh can post layout events in turn, so one pass may not reach the
  // final state.
  for (int i = 0; i < 4; ++i)
    QApplication::processEvents();
}

MeetingTranscriptSegment liveSegment(std::string id, std::optional<std::string> speaker,
                                     std::string text = "A line of the meeting that is said.") {
  MeetingTranscriptSegment s;
  s.id = std::move(id);
  s.speakerID = std::move(speaker);
  s.text = std::move(text);
  return s;
}

MeetingSpeaker liveSpeaker(std::string id, int64_t ordinal, bool owner = false,
                           std::optional<std::string> name = std::nullopt, double talk = 0) {
  MeetingSpeaker s;
  s.id = std::move(id);
  s.ordinal = ordinal;
  s.isOwner = owner;
  s.displayName = std::move(name);
  s.talkSeconds = talk;
  return s;
}

class MeetingLiveTabsTest : public ::testing::Test {
protected:
  void SetUp() override {
    liveTabsApp();
    // A test may leave another reader behind, as the last one in this file does.
    ReduceMotion::setReader([] { return false; });
  }
  ManualClock clock;
  NotificationCenter center{clock};
  std::shared_ptr<MeetingLiveModel> model = std::make_shared<MeetingLiveModel>();
};

// Moves the clock past the transcript's follow motion and waits for the frame that ends it.
void liveTabsRunMotion(ManualClock& clock, MeetingTranscriptSection& section) {
  // Goes 0.05 s past the 0.25 s motion, so the next frame finds it finished.
  clock.advanceSeconds(MeetingTranscriptSection::motionSeconds + 0.05);
  // A limit in real time: if the frame timer kept running, the checks that follow would fail
  // instead of the test hanging.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The frames come from a Qt timer in real time, so advancing the manual clock alone does not end
  // the motion; a frame has to run and see the new time.
  while (section.isInMotion() && std::chrono::steady_clock::now() < end) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  liveTabsSettle();
}

QWidget* fixedChild(int w, int h) {
  auto* child = new QWidget;
  child->setFixedSize(w, h);
  return child;
}

TEST_F(MeetingLiveTabsTest, FlowLayoutsMeasureWrappedRows) {
  QWidget host;
  auto* plain = new FlowBoxLayout(4, FlowLayoutEngine::Policy{}, &host);
  // The children are 14, 15 and 16 high. At a width of 100, 40 + 4 + 50 = 94 fits, and another 4 +
  // 60 would make 158, so the third one wraps.
  for (int w : {40, 50, 60})
    plain->addWidget(fixedChild(w, 10 + w / 10));
  const auto wrapped = plain->measure(100);
  EXPECT_EQ(wrapped.width, 94);
  EXPECT_EQ(wrapped.height, 15 + 4 + 16); // the first row's tallest, spacing, the third
  // Without a width limit everything stays on one line: 40 + 4 + 50 + 4 + 60 = 158.
  EXPECT_EQ(plain->measure(std::nullopt).width, 158);

  QWidget topicsHost;
  auto* topics = new MeetingTopicsFlowLayout(4, &topicsHost);
  for (int w : {40, 50, 60})
    topics->addWidget(fixedChild(w, 10 + w / 10));
  // A width of zero or less counts as no limit, so the children are measured as one line, 158 wide
  // and as high as the tallest, 16.
  for (double width : {0.0, -5.0}) {
    const auto line = topics->measure(width);
    EXPECT_EQ(line.width, 158) << width;
    EXPECT_EQ(line.height, 16) << width;
  }
  QWidget wideHost;
  auto* wide = new MeetingTopicsFlowLayout(4, &wideHost);
  wide->addWidget(fixedChild(150, 10));
  EXPECT_EQ(wide->measure(100).width, 100); // capped, the child keeps its width
}

TEST_F(MeetingLiveTabsTest, TranscriptShowsBlocksLabelsAndTheEmptyState) {
  MeetingTranscriptSection section(model, clock, clock, center);
  section.resize(360, 600);
  section.show();
  // Holds right after construction, as an empty model needs no refresh to show the empty state.
  EXPECT_TRUE(section.showsEmptyState());
  EXPECT_FALSE(section.showsJumpToLive());
  model->speakers.set({liveSpeaker("A", 1, true), liveSpeaker("B", 2)});
  // Five segments give four blocks: neighbours with the same speaker share one, named after its
  // first segment, while seg4 starts a new block although A spoke before. The speaker of seg5 is
  // not in the list and is shown as "Someone".
  model->segments.set({liveSegment("seg1", "A"), liveSegment("seg2", "A"), liveSegment("seg3", "B"),
                       liveSegment("seg4", "A"), liveSegment("seg5", "ghost")});
  // The transcript refreshes at the next turn of the event loop, not inside set(), so the new
  // blocks are there only after this.
  liveTabsSettle();
  EXPECT_FALSE(section.showsEmptyState());
  EXPECT_EQ(section.blockIDs(), (std::vector<std::string>{"seg1", "seg3", "seg4", "seg5"}));
  EXPECT_EQ(section.card("seg1")->nameButton()->text(), "You");
  EXPECT_EQ(section.card("seg3")->nameButton()->text(), "Speaker 2");
  EXPECT_EQ(section.card("seg5")->nameButton()->text(), "Someone");

  // A growing segment changes inside its block: same card, same row.
  auto* card = section.card("seg4");
  auto* row = section.row("seg4");
  auto segments = model->segments.get();
  segments[3].text += " and more";
  segments[3].isFinal = false;
  model->segments.set(segments);
  EXPECT_EQ(section.card("seg4"), card);
  EXPECT_EQ(section.row("seg4"), row);
}

TEST_F(MeetingLiveTabsTest, TranscriptFollowsUntilScrolledAwayAndJumpsBack) {
  MeetingTranscriptSection section(model, clock, clock, center);
  section.resize(360, 300);
  section.show();
  std::vector<MeetingTranscriptSegment> many;
  // Alternating speakers keep the segments from merging, which gives 40 blocks and a list well
  // longer than the view.
  for (int i = 0; i < 40; ++i)
    many.push_back(liveSegment("seg" + std::to_string(i), i % 2 ? "A" : "B"));
  model->segments.set(many);
  liveTabsSettle();
  auto* bar = section.list()->verticalScrollBar();
  // The steps below need room to move up to 41 away from the bottom.
  ASSERT_GT(bar->maximum(), 200);
  EXPECT_EQ(bar->value(), bar->maximum()); // following: at the bottom

  struct Step {
    int distance;
    bool pill;
  } steps[] = {{30, false}, {41, true}, {20, true}, {11, true}, {10, false}, {40, false}};
  // The order of the steps matters, because the result depends on the state before. Following
  // stops beyond 40 and resumes only at 10 or less: 20 and 11 still show the pill after 41 has
  // turned it on, while 40 does not once 10 has turned it off.
  for (const auto& s : steps) {
    bar->setValue(bar->maximum() - s.distance);
    EXPECT_EQ(section.showsJumpToLive(), s.pill) << s.distance;
    // The wanted state changes at once, but the button stays visible while it fades, so its
    // visibility is checked only after the motion.
    liveTabsRunMotion(clock, section);
    EXPECT_EQ(section.jumpToLiveButton()->isVisible(), s.pill) << s.distance;
  }
  bar->setValue(0);
  EXPECT_TRUE(section.showsJumpToLive());
  many.push_back(liveSegment("late", "A"));
  model->segments.set(many); // not following: stays where the user is
  liveTabsSettle();
  EXPECT_EQ(bar->value(), 0);
  section.jumpToLiveButton()->click();
  liveTabsSettle();
  // Following is on again as soon as the button is clicked, before the list has reached the
  // bottom.
  EXPECT_FALSE(section.showsJumpToLive());
  liveTabsRunMotion(clock, section);
  EXPECT_EQ(bar->value(), bar->maximum());
}

// Following and "Jump to live" move along one 0.25 s ease-out, the pill's fade with them: it
// rises 8 pt as it comes in (only fades with reduce motion) and fades out as it goes.
TEST_F(MeetingLiveTabsTest, FollowingAndThePillMoveAlongOneEaseOut) {
  for (const bool reduce : {false, true}) {
    SCOPED_TRACE(reduce ? "reduce motion" : "motion");
    ReduceMotion::setReader([reduce] { return reduce; });
    // The model outlives the section, so the second round would otherwise start with the lines of
    // the first, and its section would not begin empty.
    model->segments.set({});
    MeetingTranscriptSection section(model, clock, clock, center);
    section.resize(360, 300);
    section.show();
    std::vector<MeetingTranscriptSegment> many;
    for (int i = 0; i < 40; ++i)
      many.push_back(liveSegment("seg" + std::to_string(i), i % 2 ? "A" : "B"));
    model->segments.set(many);
    liveTabsSettle();
    auto* bar = section.list()->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum()) << "the first showing is at the bottom at once";
    EXPECT_FALSE(section.isScrollAnimating());

    // A new segment while following: from where the list was towards the new bottom.
    const int before = bar->value();
    // Speaker C is new, so this adds a segment and a block, which is what starts the motion.
    many.push_back(liveSegment("late", "C", "A new speaker with a few words more to say."));
    model->segments.set(many);
    liveTabsSettle();
    EXPECT_TRUE(section.isScrollAnimating());
    // The clock has not moved since the refresh, so the progress is still 0 although the list has
    // already grown below.
    EXPECT_EQ(bar->value(), before) << "the motion starts where the list was";
    EXPECT_FALSE(section.showsJumpToLive()) << "the motion does not turn following off";
    liveTabsRunMotion(clock, section);
    EXPECT_FALSE(section.isScrollAnimating());
    EXPECT_EQ(bar->value(), bar->maximum());

    // A longer last segment keeps the bottom in view at once.
    many.back().text += " And then some more words that wrap onto another line of the card.";
    // The number of segments stays the same and only the text grows. That moves to the bottom
    // without a motion.
    model->segments.set(many);
    liveTabsSettle();
    EXPECT_FALSE(section.isScrollAnimating());
    EXPECT_EQ(bar->value(), bar->maximum());

    // Scrolled away: the pill comes in.
    bar->setValue(0);
    ASSERT_TRUE(section.showsJumpToLive());
    // The pill is already shown but fully transparent: it has to be visible for the fade to run.
    // It starts 8 below its place, or in place with reduce motion.
    EXPECT_DOUBLE_EQ(section.jumpToLiveOpacity(), 0);
    EXPECT_DOUBLE_EQ(section.jumpToLiveOffset(), reduce ? 0 : 8);
    EXPECT_TRUE(section.jumpToLiveButton()->isVisible());
    clock.advanceSeconds(MeetingTranscriptSection::motionSeconds / 2);
    // The opacity is worked out from the clock when asked, so half of the motion can be checked
    // here without waiting for a frame.
    EXPECT_GT(section.jumpToLiveOpacity(), 0.5) << "ease-out: past the middle at half time";
    EXPECT_LT(section.jumpToLiveOpacity(), 1);
    liveTabsRunMotion(clock, section);
    EXPECT_DOUBLE_EQ(section.jumpToLiveOpacity(), 1);
    EXPECT_DOUBLE_EQ(section.jumpToLiveOffset(), 0);
    // The effect exists only during the fade and is removed once the pill is fully in.
    EXPECT_EQ(section.jumpToLiveButton()->graphicsEffect(), nullptr);

    // "Jump to live": the pill fades out in place while the list scrolls down.
    section.jumpToLiveButton()->click();
    EXPECT_FALSE(section.showsJumpToLive());
    EXPECT_TRUE(section.isScrollAnimating());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(section.jumpToLiveButton()->isVisible()) << "still fading out";
    // Going out, the pill does not sink again; the offset stays 0 with and without reduce motion.
    EXPECT_DOUBLE_EQ(section.jumpToLiveOffset(), 0);
    clock.advanceSeconds(MeetingTranscriptSection::motionSeconds / 2);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Unlike the opacity, the scroll bar moves only when a frame runs, so this waits for one. The
    // clock stands still at half time meanwhile, which keeps the value short of the bottom however
    // many frames pass.
    while (bar->value() == 0 && std::chrono::steady_clock::now() < end)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GT(bar->value(), bar->maximum() / 2) << "ease-out: past the middle at half time";
    EXPECT_LT(bar->value(), bar->maximum());
    EXPECT_LT(section.jumpToLiveOpacity(), 0.5);
    liveTabsRunMotion(clock, section);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_FALSE(section.jumpToLiveButton()->isVisible());
    EXPECT_FALSE(section.showsJumpToLive());
  }
  ReduceMotion::setReader([] { return false; });
}

TEST_F(MeetingLiveTabsTest, RevealNotificationCentresAndFlashesTheRow) {
  MeetingTranscriptSection section(model, clock, clock, center);
  section.resize(360, 300);
  section.show();
  std::vector<MeetingTranscriptSegment> many;
  for (int i = 0; i < 40; ++i)
    many.push_back(liveSegment("seg" + std::to_string(i), i % 2 ? "A" : "B"));
  model->segments.set(many);
  liveTabsSettle();

  // Malformed notifications are ignored.
  center.post("MeetingRevealSegment");
  // The post before this has no segment id, and this one has a number where a string is expected.
  // Neither may start a flash.
  center.post("MeetingRevealSegment", nullptr, {{"segmentID", 7}});
  // Delivery goes through the manual clock's queue; without this call the observer would not have
  // run yet.
  clock.runPending();
  EXPECT_EQ(section.state().flashingSegmentID(), std::nullopt);

  center.post("MeetingRevealSegment", nullptr, {{"segmentID", "seg10"}});
  clock.runPending();
  auto* row = section.row("seg10");
  ASSERT_NE(row, nullptr);
  auto* viewport = section.list()->viewport();
  // The row's middle in viewport coordinates. The comparison below allows one pixel for rounding.
  // Line seg10 of 40 is far enough from both ends for the list to centre it.
  const int rowCentre = row->mapTo(viewport, QPoint(0, row->height() / 2)).y();
  EXPECT_NEAR(rowCentre, viewport->height() / 2, 1);
  EXPECT_TRUE(section.state().isFlashing("seg10"));
  EXPECT_DOUBLE_EQ(section.state().flashOpacity(), 0.18);
  EXPECT_FALSE(section.state().isAutoFollowing()); // centring moved away from the bottom
  // The flash starts at 0.18 and is over 1.25 s later on the manual clock.
  clock.advanceSeconds(1.25);
  EXPECT_EQ(section.state().flashingSegmentID(), std::nullopt);
}

TEST_F(MeetingLiveTabsTest, LongTranscriptBuildsOnlyCardsNearTheView) {
  MeetingTranscriptSection section(model, clock, clock, center);
  section.resize(360, 300);
  section.show();
  std::vector<MeetingTranscriptSegment> many;
  for (int i = 0; i < 600; ++i)
    many.push_back(liveSegment("seg" + std::to_string(i), (i / 2) % 2 ? "A" : "B"));
  model->segments.set(many);
  liveTabsSettle();
  ASSERT_EQ(section.blockIDs().size(), 300u);
  auto* bar = section.list()->verticalScrollBar();
  EXPECT_EQ(bar->value(), bar->maximum());
  // A loose bound: the exact number depends on card heights, but it has to stay far below 300.
  EXPECT_LT(section.builtBlockIDs().size(), 40u);
  EXPECT_NE(section.card("seg598"), nullptr);
  EXPECT_EQ(section.card("seg0"), nullptr);
  // Built cards sit one after another, 12 apart, wherever the list is.
  auto gapsAreEven = [&] {
    const auto& built = section.builtBlockIDs();
    // QRect::bottom() is y + height - 1, so adding 1 gives the lower edge and 12 the space between
    // cards. The check fails when an estimated height is left in place after its card was built.
    for (std::size_t k = 1; k < built.size(); ++k)
      if (section.card(built[k])->y() != section.card(built[k - 1])->geometry().bottom() + 1 + 12)
        return false;
    return true;
  };
  EXPECT_TRUE(gapsAreEven());

  // Scrolling builds the cards it reaches, without their entrance, and drops far ones.
  bar->setValue(0);
  // Blocks that come into view only by scrolling are not new, so their cards must have no entrance
  // effect. The first one sits 8 below the top of the content.
  liveTabsSettle();
  ASSERT_NE(section.card("seg0"), nullptr);
  EXPECT_EQ(section.card("seg0")->y(), 8);
  EXPECT_EQ(section.card("seg0")->graphicsEffect(), nullptr);
  EXPECT_EQ(section.card("seg598"), nullptr);
  EXPECT_TRUE(gapsAreEven());

  // A reveal far from the view builds the segment's card and centres its row.
  center.post("MeetingRevealSegment", nullptr, {{"segmentID", "seg301"}});
  clock.runPending();
  liveTabsSettle();
  auto* row = section.row("seg301");
  ASSERT_NE(row, nullptr);
  auto* viewport = section.list()->viewport();
  // Heights near the target change from estimates to real ones as the cards are built; the row has
  // to be centred after that too.
  EXPECT_NEAR(row->mapTo(viewport, QPoint(0, row->height() / 2)).y(), viewport->height() / 2, 1);

  // Back at the bottom, a new block enters with its entrance.
  section.jumpToLiveButton()->click();
  // The list has to be at the bottom again first, since a new block is followed only from there.
  liveTabsRunMotion(clock, section);
  many.push_back(liveSegment("late", "C"));
  model->segments.set(many);
  liveTabsSettle();
  ASSERT_NE(section.card("late"), nullptr);
  // The clock has not moved since the block arrived, so its entrance is still running and the
  // effect is still attached.
  EXPECT_NE(section.card("late")->graphicsEffect(), nullptr);
  liveTabsRunMotion(clock, section);
  EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(MeetingLiveTabsTest, RenamePopoverTrimsRefusesBlankAndEscapeCancels) {
  model->speakers.set({liveSpeaker("B", 2)});
  model->segments.set({liveSegment("seg1", "B"), liveSegment("seg2", std::nullopt)});
  std::vector<std::pair<std::string, std::string>> renames;
  model->onRenameSpeaker.set([&](const std::string& id, const std::string& name) {
    renames.push_back({id, name});
  });
  MeetingTranscriptSection section(model, clock, clock, center);
  section.show();
  EXPECT_EQ(section.beginRename("seg2"), nullptr); // no speaker: no rename
  EXPECT_FALSE(section.card("seg2")->nameButton()->isEnabled());

  auto* popover = section.beginRename("seg1");
  ASSERT_NE(popover, nullptr);
  // The popover opens with the label shown on the block, here the numbered one, as its text.
  EXPECT_EQ(popover->field()->text(), "Speaker 2");
  popover->field()->setText("   ");
  EXPECT_FALSE(popover->saveButton()->isEnabled());
  // Called directly to show that blank input is refused by the commit itself and not only by the
  // disabled button.
  popover->commit();
  EXPECT_TRUE(renames.empty());
  popover->field()->setText("  Rozo Doziv \n");
  popover->commit();
  ASSERT_EQ(renames.size(), 1u);
  // Spaces and the line break at the ends are dropped, while the space inside the name stays.
  EXPECT_EQ(renames[0], (std::pair<std::string, std::string>{"B", "Rozo Doziv"}));

  auto* again = section.beginRename("seg1");
  again->field()->setText("typed");
  bool cancelled = false;
  // The section's own handler is kept and called from the replacement, so the popover still closes
  // while the test notes the cancel.
  auto close = again->onCancel;
  again->onCancel = [&] {
    cancelled = true;
    close();
  };
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Sent to the text field, where typing goes, so the popover has to catch Escape from its child.
  QApplication::sendEvent(again->field(), &escape);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(renames.size(), 1u);
}

TEST_F(MeetingLiveTabsTest, TopicsListLatestFirstExpandAndJump) {
  MeetingTopicsSection section(model, clock);
  EXPECT_TRUE(section.showsEmptyState());
  auto topic = [](std::string id, int64_t end, std::vector<std::string> segmentIDs) {
    MeetingTopic t;
    t.id = id;
    t.title = "Topic " + id;
    t.episodes = {{0, end}};
    t.segmentIDs = std::move(segmentIDs);
    return t;
  };
  // It ends at 99 s, later than the others, and would come first if merged topics were listed; its
  // canonicalID keeps it out.
  auto merged = topic("m", 99'000, {});
  merged.canonicalID = "b";
  model->segments.set({liveSegment("s1", std::nullopt, "first"), liveSegment("s2", "x", "second")});
  model->phase.set(MeetingSessionPhase::recording);
  model->topics.set({topic("a", 30'000, {"s1", "s2", "gone"}), topic("b", 90'000, {}), merged});
  // Read back without settling the event loop, so the tab has to follow a model change at once.
  // The order goes by the end of the episode: 90 s before 30 s.
  EXPECT_EQ(section.topicIDs(), (std::vector<std::string>{"b", "a"}));
  // Only the topic at the top counts as live, and only while the phase is recording, as the end of
  // this test shows.
  EXPECT_TRUE(section.card("b")->isLiveActive());
  EXPECT_FALSE(section.card("a")->isLiveActive());
  // Counts the listed ids, including "gone", which no segment has.
  EXPECT_TRUE(section.card("a")->texts().contains("3 lines"));

  std::vector<std::string> revealed;
  model->onRevealSegment.set([&](const std::string& id) { revealed.push_back(id); });
  EXPECT_FALSE(section.card("a")->clickJump()); // collapsed: no excerpt
  section.toggleExpand("a");
  EXPECT_TRUE(section.card("a")->isExpanded());
  EXPECT_TRUE(section.card("a")->texts().contains("Speaker")); // no speaker ID
  EXPECT_TRUE(section.card("a")->texts().contains("x"));       // an unknown speaker ID
  EXPECT_TRUE(section.card("a")->clickExcerptLine("s2"));
  EXPECT_TRUE(section.card("a")->clickJump());
  // The excerpt line reveals its own segment. The jump hands over "gone", the last listed id,
  // without checking that such a segment exists.
  EXPECT_EQ(revealed, (std::vector<std::string>{"s2", "gone"}));
  // With no segment ids there is a fallback text and nothing to jump to, even when expanded.
  section.toggleExpand("b");
  EXPECT_TRUE(section.card("b")->texts().contains("No segment text available"));
  EXPECT_FALSE(section.card("b")->clickJump());

  model->phase.set(MeetingSessionPhase::finalising);
  EXPECT_FALSE(section.card("b")->isLiveActive());
}

TEST_F(MeetingLiveTabsTest, ActionCardsReachTheCallbacksAndTheLinkPosts) {
  MeetingActionsSection section(model, clock, center);
  EXPECT_TRUE(section.showsEmptyState());
  MeetingInsight action, decision;
  action.id = "a1";
  action.text = "Send the deck";
  // Shown in the link as minutes and seconds: 125 s is 2:05. The decision's 3725 s passes an hour
  // and becomes 1:02:05.
  action.createdMs = 125'000;
  action.evidenceSegmentIDs = {"missing", "seg1"};
  decision.id = "d1";
  decision.kind = MeetingInsightKind::decision;
  decision.createdMs = 3'725'000;
  decision.status = MeetingInsightStatus::confirmed;
  decision.evidenceSegmentIDs = {"other"};
  model->insights.set({action, decision});
  EXPECT_EQ(section.shownOrder(), (std::vector<std::string>{"ACTIONS", "a1", "DECISIONS", "d1"}));

  std::vector<std::string> calls;
  // The callbacks only record and leave the model as it is, so the card keeps its status and
  // buttons from one click to the next.
  model->onConfirmInsight.set([&](const std::string& id) { calls.push_back("confirm " + id); });
  model->onDismissInsight.set([&](const std::string& id) { calls.push_back("dismiss " + id); });
  model->onEditInsight.set([&](const std::string& id, const std::string& text) {
    calls.push_back("edit " + id + " " + text);
  });
  model->onRevealSegment.set([&](const std::string& id) { calls.push_back("reveal " + id); });
  center.addObserver("MeetingRevealSegment", [&](const Notification& n) {
    calls.push_back("posted " + n.userInfo.at("segmentID").get<std::string>());
  });

  auto* card = section.card("a1");
  EXPECT_FALSE(card->showsButtons()); // not hovered: hidden, clicks go through
  card->setHovered(true);
  EXPECT_TRUE(card->showsButtons());
  // Already confirmed, so it offers no Confirm. Visibility is asked relative to the card because
  // the section itself is not shown, and isVisible() would be false for any button.
  EXPECT_EQ(section.card("d1")->button("Confirm")->isVisibleTo(section.card("d1")), false);
  card->button("Confirm")->click();
  card->button("Dismiss")->click();
  card->button("Edit")->click();
  EXPECT_FALSE(card->showsButtons()); // editing hides the group
  card->editField()->setText("  Send the new deck \n");
  card->commitEdit();
  ASSERT_NE(card->evidenceLink(), nullptr);
  EXPECT_EQ(card->evidenceLink()->text(), "from 2:05");
  EXPECT_EQ(section.card("d1")->evidenceLink()->text(), "from 1:02:05");
  card->evidenceLink()->click();
  // The model's callback runs during the click, but the notification waits in the clock's queue,
  // so "reveal" comes before "posted". Both carry the first evidence id, although no segment has
  // it.
  clock.runPending();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"confirm a1", "dismiss a1", "edit a1 Send the new deck",
                                      "reveal missing", "posted missing"}));

  decision.status = MeetingInsightStatus::withdrawn;
  model->insights.set({action, decision});
  // A withdrawn insight is dropped, and its heading goes with it once the group is empty.
  EXPECT_EQ(section.shownOrder(), (std::vector<std::string>{"ACTIONS", "a1"}));
}

TEST_F(MeetingLiveTabsTest, PeopleOrderInvitedAndSpeakerCards) {
  MeetingPeopleSection section(model, clock);
  EXPECT_TRUE(section.showsEmptyState());
  EXPECT_EQ(section.countText(), "");
  MeetingCalendarContext calendar;
  calendar.attendees = {{"Kelly Ann Lee", std::nullopt, false}, {"Me", "me@x", true}};
  model->calendar.set(calendar);
  // Invited names are shown only as long as nobody has spoken; the first speakers replace them
  // below.
  EXPECT_EQ(section.invitedNames(), (QStringList{"Kelly Ann Lee", "Me"}));

  model->speakers.set({liveSpeaker("b", 2, false, std::nullopt, 1),
                       liveSpeaker("c", 3, false, "kelly", 7), liveSpeaker("me", 1, true, "Sam", 0),
                       liveSpeaker("d", 4, false, std::nullopt, NAN)});
  EXPECT_FALSE(section.showsEmptyState());
  EXPECT_EQ(section.countText(), "4");
  // The owner comes first in spite of having no talk time, then the others by falling talk time:
  // 7, 1, and last the one that is not a number.
  EXPECT_EQ(section.speakerIDs(), (std::vector<std::string>{"me", "c", "b", "d"}));
  EXPECT_TRUE(section.invitedNames().isEmpty());
  EXPECT_EQ(section.card("me")->texts(),
            (QStringList{"Sam", "(you)", "Not sure yet", "0%", "0:00"}));
  // The share is 1 / (1 + 7 + 0) = 12.5 %, shown as 13 %. The value that is not a number has to
  // count as 0, or it would spoil the sum and with it the other shares.
  EXPECT_EQ(section.card("b")->texts(), (QStringList{"Speaker 2", "Not sure yet", "13%", "0:01"}));
  EXPECT_EQ(section.card("d")->texts(), (QStringList{"Speaker 4", "Not sure yet", "0%", "0:00"}));

  std::vector<std::pair<std::string, std::string>> renames;
  model->onRenameSpeaker.set([&](const std::string& id, const std::string& name) {
    renames.push_back({id, name});
  });
  auto* popover = section.card("b")->beginRename();
  // Unlike the transcript's popover, this one starts empty and shows the numbered label only as a
  // placeholder.
  EXPECT_EQ(popover->field()->text(), "");
  EXPECT_EQ(popover->field()->placeholderText(), "Speaker 2");
  popover->field()->setText(" Dana ");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(popover->field(), &enter);
  // Return commits like the button and trims the ends as well.
  EXPECT_EQ(renames, (std::vector<std::pair<std::string, std::string>>{{"b", "Dana"}}));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(MeetingLiveTabsTest, EntrancesRiseUnlessReduceMotionAndTheDotStandsStill) {
  for (bool reduce : {false, true}) {
    QWidget card;
    auto* entrance = MeetingEntranceEffect::play(&card, clock, reduce);
    EXPECT_EQ(entrance->opacity(), 0);
    // With reduce motion the card still fades in from 0 but does not rise.
    EXPECT_EQ(entrance->offset(), reduce ? 0 : 8);
    clock.advanceSeconds(0.25);
    EXPECT_EQ(entrance->opacity(), 1);
    EXPECT_EQ(entrance->offset(), 0);
  }
  // Half a cycle takes 0.8 s: opacity goes from 0.4 to 1 and scale from 0.8 to 1.2, then both run
  // back. The values are worked out from the clock, so the dot need not be shown for this.
  MeetingPulsingDot moving(clock);
  const double start = moving.opacity();
  clock.advanceSeconds(0.8);
  EXPECT_NEAR(start, 0.4, 1e-9);
  EXPECT_NEAR(moving.opacity(), 1, 1e-9);
  EXPECT_NEAR(moving.scale(), 1.2, 1e-9);
  clock.advanceSeconds(0.8); // reverses
  EXPECT_NEAR(moving.scale(), 0.8, 1e-9);

  ReduceMotion::setReader([] { return true; });
  MeetingPulsingDot still(clock);
  // Shown on purpose, since a visible dot is the one that would otherwise tick. With reduce motion
  // it rests at full opacity and normal size and runs no timer.
  still.show();
  EXPECT_TRUE(still.isStill());
  EXPECT_FALSE(still.isTicking());
  EXPECT_EQ(still.opacity(), 1);
  EXPECT_EQ(still.scale(), 1);
}

} // namespace
} // namespace orv
