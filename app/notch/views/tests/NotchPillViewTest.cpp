// The pill as drawn: the draft text measured in the pinned DejaVu fonts, and one still picture
// per state (dark), whose opaque area must match the geometry within a pixel. The pictures are
// kept in the test pictures' folder under "notch-snapshots" for looking at.
#include <gtest/gtest.h>

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/tests/SnapshotImage.h"
#include "app/notch/NotchPillLayout.h"
#include "app/notch/views/NotchDraftMeasure.h"
#include "app/notch/views/NotchPillView.h"
#include "app/onboarding/flow/views/NotchIslandReplica.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "base/tests/PictureFolder.h"
#include "platform/screens/ReduceMotion.h"

#include <QAccessible>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>

#include <filesystem>

namespace orv {
namespace {

// Runs in two layers. The measuring tests call the draft measure alone, with strings sized from
// the font's own metrics; the view tests build a view over a model and a presence, bring it to
// rest and grab it into an image or read its accessible controls. Time comes from a ManualClock
// local to the test, so an animation stands still until the test advances it. A grab is also what
// lays out the drawn controls, so hit targets are read after one. The helpers between the tests
// turn an image into bounds and a colour check.
class NotchPillViewTest : public ::testing::Test {
protected:
  // The session comes first because Qt needs a running application before fonts and widgets are
  // used. The reduce-motion reader is replaced so that the desktop's own setting cannot change how
  // the pill animates here.
  static void SetUpTestSuite() {
    testing::XvfbSession::ensure();
    QApplication::setFont(QFont("DejaVu Sans"));
    ReduceMotion::setReader([] { return false; });
  }
};

// One unbroken run of text; the false flag marks it as ordinary text, where true would make it a
// code chip.
std::vector<NTDraftSegment> plain(const std::string& t) {
  return {{t, false}};
}

// QFontInfo reports the font Qt really resolved, not the one asked for. A machine without these
// fonts therefore fails here by name, and not just through puzzling line counts further down.
TEST_F(NotchPillViewTest, TheFontsArePinned) {
  EXPECT_EQ(QFontInfo(NotchDraftMeasure::textFont()).family(), "DejaVu Sans");
  EXPECT_EQ(QFontInfo(NotchDraftMeasure::codeFont()).family(), "DejaVu Sans Mono");
}

TEST_F(NotchPillViewTest, MeasuredLineCountWrapsInTheUIFont) {
  const QFontMetricsF m(NotchDraftMeasure::textFont());
  const std::string word = "dictation ";
  // Words that fill a little less than one and a little more than two widths of 348.
  std::string one, three;
  // The next word is tried before it is added, so `one` ends below 300 and fits a line of 348.
  while (m.horizontalAdvance(QString::fromStdString(one + word)) < 300)
    one += word;
  // This loop stops after passing the limit: 2.2 * 348 is 765.6, so `three` is wider than two
  // lines (696) and, with one short word of overshoot, still within three (1044).
  while (m.horizontalAdvance(QString::fromStdString(three)) < 2.2 * 348)
    three += word;
  struct Case {
    const char* name;
    std::vector<NTDraftSegment> segments;
    double width;
    int lines;
  };
  // The edge cases are the first and the last: an empty draft still takes one line, and a width of
  // 0 is raised to 1, where "a" and "b" cannot share a line and so make two. The chip case starts
  // from text that fits by itself, so its second line comes from the chip.
  const Case cases[] = {
      {"empty", {}, 348, 1},
      {"one line", plain(one), 348, 1},
      {"three lines", plain(three), 348, 3},
      {"the same at half the width", plain(one), 174, 2},
      {"a chip at the end wraps", {{one, false}, {"make check-everything", true}}, 348, 2},
      {"a width under 1 counts as 1", plain("ab"), 0, 2},
  };
  // The message adds the measured width of `one`, which tells a change in the font's metrics from
  // a change in the wrapping.
  for (const Case& c : cases)
    EXPECT_EQ(NotchDraftMeasure::measuredLineCount(c.segments, c.width), c.lines)
        << c.name << " " << m.horizontalAdvance(QString::fromStdString(one));
}

TEST_F(NotchPillViewTest, ChipFillsOnePerLineOfARunAndOnePointTaller) {
  const QFontMetricsF code(NotchDraftMeasure::codeFont());
  const auto single = NotchDraftMeasure::chipRects({{"run ", false}, {"make", true}}, 348, 1);
  ASSERT_EQ(single.size(), 1u);
  // The expected height comes from the code font's ascent and descent, not from the text font
  // around the chip.
  EXPECT_NEAR(single[0].height(), code.ascent() + code.descent() + 2, 1e-6);
  // Two adjacent chips are one fill.
  EXPECT_EQ(NotchDraftMeasure::chipRects({{"a", true}, {"b", true}}, 348, 1).size(), 1u);
  // A long chip that wraps has one fill per line; a line limit drops the rest.
  const std::vector<NTDraftSegment> wrapped = {{"see ", false},
                                               {"one two three four five six", true}};
  // The chip needs two lines at this width, so the limit of 4 cuts nothing off, while the limit of
  // 1 keeps just the first line's fill.
  EXPECT_EQ(NotchDraftMeasure::chipRects(wrapped, 200, 4).size(), 2u);
  EXPECT_EQ(NotchDraftMeasure::chipRects(wrapped, 200, 1).size(), 1u);
}

// The count of measurements shows the cache at work: the repeated call leaves it at 1, then a new
// width and a new draft each add one, giving 3. A key without the width would hand back rows
// wrapped for 348 at 300.
TEST_F(NotchPillViewTest, DraftRowsAreCachedPerDraftAndWidth) {
  NotchDraftMeasure measure;
  const auto& first = measure.lines("- one\n- `two`", 348);
  EXPECT_EQ(first.size(), 2u);
  measure.lines("- one\n- `two`", 348);
  EXPECT_EQ(measure.measuredDrafts(), 1);
  measure.lines("- one\n- `two`", 300);
  measure.lines("other", 300);
  EXPECT_EQ(measure.measuredDrafts(), 3);
}

using testing::opaqueBounds;

bool hasAccent(const QImage& image) {
  return testing::hasColourIn(image, image.rect(), Palette::accent.dark);
}

// QRect's right() and bottom() name the last pixel inside, while maxX() and maxY() are the edge
// after it, hence the + 1. For the replica, x 24 and width 329 give right() 352, and 353 is the
// edge compared.
void expectBounds(const QImage& image, const ScreenRect& r, const std::string& name) {
  const QRect b = opaqueBounds(image);
  EXPECT_NEAR(b.left(), r.x, 1) << name;
  EXPECT_NEAR(b.top(), r.y, 1) << name;
  EXPECT_NEAR(b.right() + 1, r.maxX(), 1) << name;
  EXPECT_NEAR(b.bottom() + 1, r.maxY(), 1) << name;
}

std::filesystem::path snapshotFolder() {
  const auto folder = orv::testing::pictureFolder("notch-snapshots");
  std::filesystem::create_directories(folder);
  return folder;
}

TEST_F(NotchPillViewTest, OneStillPicturePerStateMatchesTheGeometry) {
  using S = FloatingPanelState;
  const DestinationBadge::Model editor{{}, "Text Editor", {}, "Casual"};
  const NotchPillLayout plain{185, 32, 0}, badge{185, 32, 68};
  struct Shot {
    const char* name;
    std::function<void(FloatingPanelViewModel&)> setUp;
    bool expanded;
    ScreenRect bounds;
    bool accent;
  };
  const ScreenRect body = plain.bodyRect();
  // The union of the badge's backing and the body: it starts at the backing's left edge and ends
  // at the body's right edge, so the width is the difference of the two.
  const ScreenRect withBadge{badge.badgeBackingRect(0).x, 0,
                             body.maxX() - badge.badgeBackingRect(0).x, 32};
  const std::vector<Shot> shots = {
      {"listening", [](auto&) {}, false, body, true},
      {"listening-badge", [&](auto& m) { m.destination = editor; }, false, withBadge, true},
      {"hover",
       [](auto& m) { m.finalTranscript = "Send Sam the deck before the meeting on Friday."; }, true,
       plain.stackRect(), true},
      {"transcribing", [](auto& m) { m.state = S::processing; }, false, body, true},
      {"transcribing-press-refused",
       [](auto& m) {
         m.state = S::processing;
         // A notice changes what is drawn but not the outline: the bounds stay those of the plain
         // body.
         m.pressNotice = "Still finishing earlier takes";
       },
       false, body, true},
      {"writing",
       [&](auto& m) {
         m.state = S::processing;
         // The same destination widens the pill while listening, but not here: the expected bounds
         // have no badge once the take is being processed.
         m.destination = editor;
         m.isDrafting = true;
       },
       false, body, true},
      {"pasted", [](auto& m) { m.state = S::done; }, false, body, true},
      {"no-rewrite",
       [](auto& m) {
         m.state = S::done;
         m.pastedLabel = "No rewrite: no language model here";
       },
       false, body, true},
      {"cancelled", [](auto& m) { m.state = S::cancelled; }, false, body, false},
      {"nothing-heard", [](auto& m) { m.state = S::noSpeech; }, false, body, false},
      {"style-2",
       [](auto& m) {
         m.state = S::done;
         m.styleQuestion = "How should this read in Text Editor?";
         m.styleQuestionSource = NoteSourceContext{"Text Editor", {}, {}};
         m.styleChoices = {PocketType::note, PocketType::email};
         m.suggestedPocket = PocketType::note;
       },
       false, plain.cardRect(108), true},
      {"style-3",
       [](auto& m) {
         // Three choices use the same card height, 108, as two.
         m.state = S::done;
         m.styleQuestion = "Which style?";
         m.styleChoices = {PocketType::note, PocketType::email, PocketType::text};
         m.highlightedIndex = 1;
       },
       false, plain.cardRect(108), true},
      {"draft",
       [&](auto& m) {
         m.state = S::done;
         m.destination = editor;
         m.draft = "- Ship the `notch` pill today\n- Check `make test` passes on the CI "
                   "machine before the merge\n\nThanks";
         m.draftCountdownStartedAt = ManualClock().wallNow();
       },
       false, plain.cardRect(156), true},
  };
  const auto folder = snapshotFolder();
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    // Clock, model and presence are new for each shot, so no state carries over from the picture
    // before.
    ManualClock clock;
    FloatingPanelViewModel model;
    shot.setUp(model);
    auto presence = std::make_shared<NotchPillPresence>();
    presence->setPresented(true);
    presence->setExpanded(shot.expanded);
    NotchPillView view({model, presence, 185, 32}, {}, clock, clock);
    view.resize(464, 156);
    // The order matters: the view appears, hears of the model's change, opens its card on the next
    // turn, and gets time to finish moving before the grab. A picture taken earlier could catch a
    // card closed or half open, and its bounds would not match.
    view.appear();
    model.changed.notify();
    clock.runPending(); // the card opens on the next turn
    clock.advanceSeconds(5);
    view.settle();
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Saved before the checks, so a shot that fails still leaves its picture to look at.
    image.save(QString::fromStdString((folder / (std::string(shot.name) + ".png")).string()));
    expectBounds(image, shot.bounds, shot.name);
    EXPECT_EQ(hasAccent(image), shot.accent);
  }

  ManualClock clock;
  NotchIslandReplica replica(185, 32, clock);
  replica.setPhase(NotchIslandReplica::Phase::recording);
  replica.setLevel(0.6f);
  replica.settle();
  const QImage image = replica.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  image.save(QString::fromStdString((folder / "replica.png").string()));
  // The island is 329 wide with 24 clear on either side: 24 + 329 + 24 = 377.
  EXPECT_EQ(image.size(), QSize(377, 112));
  expectBounds(image, {24, 0, 329, 32}, "replica");
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(NotchPillViewTest, WhatThePillSaysToAccessibility) {
  ManualClock clock;
  FloatingPanelViewModel model;
  auto presence = std::make_shared<NotchPillPresence>();
  NotchPillView view({model, presence, 185, 32}, {}, clock, clock);
  // The view is neither shown nor notified in this test: the status is worked out from the model
  // at the moment of asking, so setting a field is enough to change the answer.
  EXPECT_EQ(view.accessibleStatus(), "Listening");
  model.state = FloatingPanelState::processing;
  EXPECT_EQ(view.accessibleStatus(), "Transcribing");
  model.isDrafting = true;
  EXPECT_EQ(view.accessibleStatus(), "Writing");
  // Drafting is what turns "Transcribing" into "Writing" while processing; it is cleared before
  // the state moves on.
  model.isDrafting = false;
  model.state = FloatingPanelState::done;
  model.pastedLabel = "Copied";
  EXPECT_EQ(view.accessibleStatus(), "Pasted"); // whatever the label says
  EXPECT_EQ(view.accessibleDescription(), "Pasted");
  model.state = FloatingPanelState::noSpeech;
  EXPECT_EQ(view.accessibleStatus(), "Nothing heard");
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(NotchPillViewTest, AfterTheTakeLeavesThePillFadesFromAKeptPicture) {
  ManualClock clock;
  auto model = std::make_unique<FloatingPanelViewModel>();
  model->styleQuestion = "Which style?";
  model->styleChoices = {PocketType::note, PocketType::email};
  auto presence = std::make_shared<NotchPillPresence>();
  presence->setPresented(true);
  auto view = std::make_unique<NotchPillView>(
      NotchPillController::Content{*model, presence, 185, 32}, PanelSources{}, clock, clock);
  view->resize(464, 156);
  view->appear();
  clock.runPending();
  view->settle();
  // Must come before the model is destroyed: the content was built on `*model`, and from here the
  // view draws the picture it kept.
  view->releaseModel();
  model.reset(); // the take is gone while the panel still fades
  presence->setPresented(false);
  const QImage kept = view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  // The clock has not moved since the fade began, so the whole card is still opaque, yet it
  // already offers nothing to click.
  expectBounds(kept, NotchPillLayout{185, 32, 0}.cardRect(108), "kept");
  EXPECT_TRUE(view->hitTargets().empty());
  clock.advanceSeconds(0.3);
  const QImage gone = view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_TRUE(testing::opaqueBounds(gone).isEmpty());
  // Destroyed while the model is already gone, so the destructor too has to manage without it.
  view.reset();
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(NotchPillViewTest, TheDrawnControlsAreAccessibleButtons) {
  ManualClock clock;
  FloatingPanelViewModel model;
  auto presence = std::make_shared<NotchPillPresence>();
  presence->setPresented(true);
  int cancels = 0;
  NotchPillController::Content content{model, presence, 185, 32};
  // Set before the view is built from the content, so that pressing the control through
  // accessibility reaches this counter.
  content.onCancel = [&] { ++cancels; };
  NotchPillView view(content, {}, clock, clock);
  view.resize(464, 156);
  view.appear();
  view.settle();
  view.grab(); // lays out the controls
  ASSERT_EQ(view.hitTargets().size(), 1u);
  QAccessibleInterface* pill = QAccessible::queryAccessibleInterface(&view);
  ASSERT_NE(pill, nullptr);
  EXPECT_EQ(pill->text(QAccessible::Name), "Orvindle dictation");
  // Fatal on a mismatch, because the next lines use child 0 without a null check.
  ASSERT_EQ(pill->childCount(), 1);
  QAccessibleInterface* cancel = pill->child(0);
  EXPECT_EQ(cancel->text(QAccessible::Name), "Cancel dictation");
  EXPECT_EQ(cancel->text(QAccessible::Description), "Cancel");
  EXPECT_EQ(cancel->role(), QAccessible::Button);
  cancel->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(cancels, 1);
  // A quick take has no cancel button while recording.
  model.mode = FloatingPanelMode::quick;
  // The mode changed without a notice, so this second grab is what lays the controls out again;
  // `cancel` stands for a control that is then gone and is not used after it.
  view.grab();
  EXPECT_TRUE(view.hitTargets().empty());
}

} // namespace
} // namespace orv
