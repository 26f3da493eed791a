// The AI-chat mock-up: the letterbox fit, the fixed conversation and its reveal, the reply
// timeline on the manual clock (cancelled at every stage), the composer's forms, the marks'
// outlines, and the whole screen through the app-screen view on a private X server (pictures
// kept under "mockup-snapshots" for looking at).
#include <gtest/gtest.h>

#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "app/onboarding/flow/views/testing/RecordingPaintDevice.h"
#include "app/onboarding/mockups/claude/ClaudeGhostShape.h"
#include "app/onboarding/mockups/claude/ClaudeReply.h"
#include "app/onboarding/mockups/claude/ClaudeReplyTimeline.h"
#include "app/onboarding/mockups/claude/ClaudeSparkShape.h"
#include "app/onboarding/mockups/claude/views/ClaudeComposer.h"
#include "app/onboarding/mockups/claude/views/ClaudeScreen.h"
#include "app/onboarding/mockups/claude/views/ClaudeSparkMark.h"
#include "app/onboarding/mockups/views/AppScreenView.h"
#include "app/testkit/XvfbSession.h"
#include "base/Graphemes.h"
#include "base/ManualClock.h"
#include "base/tests/PictureFolder.h"
#include "platform/screens/ReduceMotion.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QSet>

#include <filesystem>
#include <iterator>
#include <sstream>

namespace orv {
namespace {

using testing::RecordingPaintDevice;

// Drawing text needs the application and the pinned fonts.
void claudeNeedsApp() {
  testing::XvfbSession::ensure();
  testing::pinDejaVuFonts();
}

// The canvas is 1200 by 720 and the smaller of the two ratios wins. For 1200 by 1000 the height
// would allow 1.39 but the width allows 1, so the 280 points left over are split into two bands of
// 140.
TEST(ClaudeFit, LetterboxesTheCanvasInTheOfferedSize) {
  struct {
    double w, h, scale, x, y;
  } const cases[] = {
      {600, 360, 0.5, 0, 0},   // fills exactly
      {1200, 1000, 1, 0, 140}, // bands above and below
      {2400, 720, 1, 600, 0},  // bands at the sides
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::make_pair(c.w, c.h)));
    const LetterboxFit fit = ClaudeScreen::fit(c.w, c.h);
    EXPECT_DOUBLE_EQ(fit.scale, c.scale);
    EXPECT_DOUBLE_EQ(fit.canvas.x, c.x);
    EXPECT_DOUBLE_EQ(fit.canvas.y, c.y);
    EXPECT_DOUBLE_EQ(fit.canvas.width, 1200 * c.scale);
  }
  // An offered size with no width or no height has to give a scale of 0.
  EXPECT_EQ(ClaudeScreen::fit(0, 720).scale, 0);
  EXPECT_EQ(ClaudeScreen::fit(1200, 0).scale, 0);
}

TEST(ClaudeReplyText, KeepsItsLengthsAndRevealsParagraphByParagraph) {
  const auto& paragraphs = ClaudeReply::replyParagraphs();
  // Lengths in characters as a reader counts them, not in bytes; together they make the 189 that
  // replyLength must report.
  const std::size_t lengths[] = {44, 28, 40, 34, 43};
  for (std::size_t i = 0; i < paragraphs.size(); ++i)
    EXPECT_EQ(Graphemes::count(paragraphs[i]), lengths[i]) << i;
  EXPECT_EQ(ClaudeReply::replyLength(), 189);
  const std::string_view sample = ClaudeReply::samplePrompt();
  EXPECT_EQ(Graphemes::count(sample), 149u);
  std::istringstream words{std::string(sample)};
  EXPECT_EQ(std::distance(std::istream_iterator<std::string>(words),
                          std::istream_iterator<std::string>()),
            31);
  // 50: paragraph 0 whole and the first six characters of paragraph 1.
  EXPECT_EQ(ClaudeReply::shownOf(50, 0), paragraphs[0]);
  // The count runs through the paragraphs in order: 50 less the 44 of paragraph 0 leaves 6 for
  // this one, and nothing for the next.
  EXPECT_EQ(ClaudeReply::shownOf(50, 1), "Variat");
  EXPECT_EQ(ClaudeReply::shownOf(50, 2), "");
  // 44, the end of paragraph 0: the next one is absent, not an empty entry.
  EXPECT_EQ(ClaudeReply::shownOf(44, 0), paragraphs[0]);
  EXPECT_TRUE(ClaudeReply::shownOf(44, 1).empty());
  // "²" counts one character: 6 + 13 characters of paragraph 2 end just after it.
  EXPECT_EQ(ClaudeReply::shownOf(44 + 28 + 23, 2), "Extra wall tiling, 6 m\u00B2");
  EXPECT_EQ(ClaudeReply::shownOf(0, 0), "");
  EXPECT_EQ(ClaudeReply::shownOf(189, 4), paragraphs[4]);
  // A count beyond the total is the same as the full reply.
  EXPECT_EQ(ClaudeReply::shownOf(500, 4), paragraphs[4]);
  // The bubble: trimmed, or the sample when nothing is left.
  EXPECT_EQ(ClaudeReply::promptText("  \n \t"), sample);
  EXPECT_EQ(ClaudeReply::promptText("\n  tile the ensuite  \n"), "tile the ensuite");
}

// Runs the timeline on a clock that moves only when a test advances it, and collects each reported
// change so that a test can also prove that none came.
class ClaudeTimeline : public ::testing::Test {
protected:
  // The clock and the list are declared before the timeline, which refers to both; they are
  // therefore built earlier and destroyed later than it.
  ManualClock clock_;
  std::vector<ClaudeReplyTimeline::Change> changes_;
  ClaudeReplyTimeline timeline_{clock_, 189,
                                [this](ClaudeReplyTimeline::Change c) { changes_.push_back(c); }};
  const ClaudeReplyTimeline::Values& values() const { return timeline_.values(); }
  // Seconds after sending at which step `i` writes its count.
  static double stepAt(int i) { return 0.38 + 0.75 + (i - 1) * 0.031; }
  // Lets a test name moments counted from sending, although the clock is moved by differences. `t`
  // must not lie before `now`.
  void advanceTo(double& now, double t) {
    clock_.advanceSeconds(t - now);
    now = t;
  }
};

TEST_F(ClaudeTimeline, TurnsTheSparkTypesTheReplyAndShowsTheTools) {
  timeline_.start(true);
  double now = 0;
  // One millisecond either side of the 0.38 second pause pins the moment the spark turns.
  advanceTo(now, 0.379);
  EXPECT_FALSE(values().sparkTurned);
  advanceTo(now, 0.381);
  EXPECT_TRUE(values().sparkTurned);
  EXPECT_EQ(values().replyChars, 0);
  // Step and total characters shown by then. The counts follow 189 * step / 60 rounded down: step
  // 7 gives 22.05, so 22, and step 30 gives 94.5, so 94. Step 60 reaches exactly 189.
  const std::pair<int, int> steps[] = {{1, 3}, {7, 22}, {30, 94}, {59, 185}, {60, 189}};
  for (const auto& [step, chars] : steps) {
    // Checking half a millisecond before and after proves that the count is written at this step,
    // neither earlier nor later.
    advanceTo(now, stepAt(step) - 0.0005);
    EXPECT_LT(values().replyChars, chars) << step;
    advanceTo(now, stepAt(step) + 0.0005);
    EXPECT_EQ(values().replyChars, chars) << step;
  }
  EXPECT_NEAR(stepAt(60), 2.96, 0.005); // the reply complete
  EXPECT_FALSE(values().toolsShown);
  // The tools follow one more step length after the last characters, at about 2.99 seconds.
  advanceTo(now, stepAt(60) + 0.031 + 0.0005);
  EXPECT_TRUE(values().toolsShown);
  // A finished timeline leaves nothing scheduled on the clock.
  EXPECT_EQ(clock_.pendingTimers(), 0u);
}

TEST_F(ClaudeTimeline, UnsendingAtAnyStageResetsAtOnceAndWritesNothingAfter) {
  // The last two stages fall between two writes: step 30 is due at 2.029 and step 31 at 2.060, the
  // last step at 2.959 and the tools at 2.990.
  const double stages[] = {0.2,                // the first pause: the spark never turned
                           0.9,                // the second pause
                           stepAt(30) + 0.01,  // the reveal
                           stepAt(60) + 0.01}; // the last pause, before the tools
  for (const double stage : stages) {
    SCOPED_TRACE(stage);
    timeline_.start(true);
    clock_.advanceSeconds(stage);
    timeline_.start(false);
    // Checked before the clock moves again, so the reset has to happen inside start(false) itself.
    EXPECT_EQ(values(), ClaudeReplyTimeline::Values{});
    // Drops the changes up to and including the reset; whatever appears in the list after this is
    // a late write. The 5 seconds that follow outlast the whole timeline.
    changes_.clear();
    clock_.advanceSeconds(5);
    EXPECT_EQ(values(), ClaudeReplyTimeline::Values{});
    EXPECT_TRUE(changes_.empty());
  }
  // Sent again: the whole timeline from the first pause.
  timeline_.start(true);
  clock_.advanceSeconds(0.379);
  EXPECT_FALSE(values().sparkTurned);
  clock_.advanceSeconds(0.002);
  EXPECT_TRUE(values().sparkTurned);
}

// Unlike start(false), cancel keeps the values as they stood. At 1.5 seconds the reveal is at step
// 12, so a timer left running would change the count.
TEST_F(ClaudeTimeline, ACancelledTaskNeverWrites) {
  timeline_.start(true);
  clock_.advanceSeconds(1.5);
  const ClaudeReplyTimeline::Values before = values();
  timeline_.cancel();
  clock_.advanceSeconds(5);
  EXPECT_EQ(values(), before);
}

// What a composer shows, read from its drawing.
struct ComposerPicture {
  QString placeholder; // empty: none drawn
  // True when some shape is stroked in #55534e, which the cases below expect while dictating in a
  // composer that is not docked.
  bool lit = false;
  bool glyph = false;    // the caret glyph after the text, visible
  bool glyphRun = false; // the glyph is in the run at all
  bool bar = false;      // the bar caret beside the placeholder
  bool send = false;     // the send button, visible
};

// Paints the composer into a device that records texts and shapes, then recognises its parts by
// wording, colour and size. Changing one of those in the composer means changing it here too.
ComposerPicture drawComposer(const ClaudeComposer& composer) {
  RecordingPaintDevice device(800, 1000);
  {
    // The inner scope destroys the painter, which ends the painting before the records are read.
    QPainter p(&device);
    composer.paint(p, QPointF(0, 0));
  }
  ComposerPicture seen;
  for (const auto& t : device.texts()) {
    // A text can be recorded and still be unseen, through the painter's opacity or through a
    // transparent colour, so both are checked.
    const bool visible = t.opacity > 0 && t.color.alphaF() > 0;
    if (t.text == "How can I help you today?" || t.text == "Reply to Claude\u2026")
      seen.placeholder = t.text;
    // The caret glyph is recognised by its character, so the typed text of a case must not contain
    // a '|' of its own.
    if (t.text.contains('|')) {
      seen.glyphRun = true;
      seen.glyph = seen.glyph || visible;
    }
  }
  for (const auto& s : device.shapes()) {
    if (s.stroke.isValid() && s.stroke.name() == "#55534e")
      seen.lit = true;
    // The colour alone would not single out the bar caret, so its size of 1.5 by 19 is compared
    // too.
    if (s.fill.isValid() && s.fill.name() == "#f1efe8" && s.opacity > 0 &&
        std::abs(s.bounds.width() - 1.5) < 0.01 && std::abs(s.bounds.height() - 19) < 0.01)
      seen.bar = true;
    if (s.fill.isValid() && s.fill.name() == "#c6613f" && s.opacity > 0)
      seen.send = true;
  }
  return seen;
}

// The rules behind the table: the placeholder and the bar caret need empty text, the caret glyph
// and the send button need some. The bar also needs dictation, a caret in its visible phase and an
// undocked composer; a docked composer shows neither the lit outline nor the send button.
TEST(ClaudeComposerForms, FollowDockedDictationTextAndCaret) {
  claudeNeedsApp();
  // Without a space there is no word boundary to wrap at, so this text has to break inside the
  // word while the composer stays 640 wide.
  const std::string longText(400, 'w');
  struct {
    bool docked, dictating;
    std::string typed;
    bool caret;
    const char* placeholder;
    bool lit, glyph, bar, send;
  } const cases[] = {
      {false, false, "", true, "How can I help you today?", false, false, false, false},
      {false, true, "", true, "How can I help you today?", true, false, true, false},
      {false, true, "", false, "How can I help you today?", true, false, false, false},
      {false, true, " ", true, "", true, true, false, true}, // one space is text
      {false, true, "Tile the ensuite", false, "", true, false, false, true},
      {false, false, "Tile the ensuite", true, "", false, true, false, true},
      {true, true, "", true, "Reply to Claude\u2026", false, false, false, false},
      {true, false, "Tile the ensuite", true, "", false, true, false, false},
      {false, true, longText, true, "", true, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.substr(0, 20) + (c.docked ? " docked" : "") +
                 (c.dictating ? " dictating" : "") + (c.caret ? " caret" : ""));
    // The inner braces hold the screen's state in the order typed text, dictating, caret, sent;
    // the flag after them is docked.
    const ClaudeComposer composer{{c.typed, c.dictating, c.caret, false}, c.docked};
    const ComposerPicture seen = drawComposer(composer);
    EXPECT_EQ(seen.placeholder, QString::fromUtf8(c.placeholder));
    EXPECT_EQ(seen.lit, c.lit);
    EXPECT_EQ(seen.glyph, c.glyph);
    EXPECT_EQ(seen.glyphRun, !c.typed.empty()); // blinking only recolours the glyph
    EXPECT_EQ(seen.bar, c.bar);
    EXPECT_EQ(seen.send, c.send);
    EXPECT_EQ(composer.size().width(), 640);
  }
  // `sent` changes nothing inside the composer.
  const ClaudeComposer unsent{{"Tile", true, true, false}, false};
  const ClaudeComposer sent{{"Tile", true, true, true}, false};
  EXPECT_EQ(unsent.size(), sent.size());
}

TEST(ClaudeComposerForms, LongTextWrapsAt606AndGrowsDownward) {
  claudeNeedsApp();
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += "tiling ";
  const ClaudeComposer composer{{text, true, true, false}, false};
  EXPECT_EQ(composer.size().width(), 640);
  EXPECT_GT(composer.size().height(), ClaudeComposer::minHeight + 20);
  // Empty text gives exactly the minimum height, so the growth checked above comes from the
  // wrapped lines alone.
  EXPECT_EQ(ClaudeComposer({{"", false, true, false}, false}).size().height(),
            ClaudeComposer::minHeight);
  RecordingPaintDevice device(800, 1000);
  {
    QPainter p(&device);
    composer.paint(p, QPointF(0, 0));
  }
  int lines = 0;
  for (const auto& t : device.texts())
    if (t.text.contains("tiling")) {
      ++lines;
      // The composer is painted at the origin, so its text starts at 18 and may reach 624; the
      // half point allows for rounding.
      EXPECT_LE(t.box.right(), 18 + 606 + 0.5);
    }
  EXPECT_GT(lines, 1);
}

// The greeting must hang from a fixed top. If it were centred together with the composer, the
// longer text would push it up.
TEST(ClaudeGreeting, HangsAtTheSameHeightHoweverLongTheText) {
  claudeNeedsApp();
  std::string longText;
  for (int i = 0; i < 60; ++i)
    longText += "tiling ";
  std::vector<double> tops;
  for (const std::string& typed : {std::string(), longText}) {
    // 928 is the 1200-wide canvas less the 272 of the sidebar.
    RecordingPaintDevice device(928, 720);
    {
      QPainter p(&device);
      ClaudeMain::paint(p, QRectF(0, 0, 928, 720), {typed, true, true, false},
                        ClaudeMain::Look::still({typed, true, true, false}));
    }
    const auto* greeting = device.findText(ClaudeMain::greeting());
    // Stops the test here when the greeting was not drawn, before the pointer is used.
    ASSERT_NE(greeting, nullptr);
    tops.push_back(greeting->box.top());
  }
  EXPECT_DOUBLE_EQ(tops[0], tops[1]);
  // The text's box may begin slightly below the nominal top, by less than 10.
  EXPECT_GE(tops[0], ClaudeMain::greetingTop);
  EXPECT_LT(tops[0], ClaudeMain::greetingTop + 10);
}

TEST(ClaudeMarks, FitIntoTheShorterSideFromTheTopLeft) {
  claudeNeedsApp();
  // The spark is drawn on a 248-unit square and the shorter side here is 20. Its 6.2 to 241.8
  // units become 0.5 to 19.5 in both directions; centred in the width of 40 it would start at 10.5
  // instead.
  const double u = 20.0 / 248;
  const QRectF box = ClaudeSparkMark::sparkPath(QRectF(0, 0, 40, 20)).boundingRect();
  EXPECT_NEAR(box.left(), 6.2 * u, 1e-6);
  EXPECT_NEAR(box.top(), 6.2 * u, 1e-6);
  EXPECT_NEAR(box.right(), 241.8 * u, 1e-6);
  EXPECT_NEAR(box.bottom(), 241.8 * u, 1e-6);
  // A zero side: everything on the origin.
  const QRectF none = ClaudeSparkMark::sparkPath(QRectF(7, 9, 0, 30)).boundingRect();
  // With no width the scale is zero, so each point falls on the rectangle's own top left corner,
  // not on (0, 0).
  EXPECT_EQ(none.topLeft(), QPointF(7, 9));
  EXPECT_EQ(none.size(), QSizeF(0, 0));
  // An offset rectangle shifts the mark.
  const QRectF moved = ClaudeSparkMark::sparkPath(QRectF(100, 50, 40, 20)).boundingRect();
  EXPECT_NEAR(moved.left() - box.left(), 100, 1e-6);
  EXPECT_NEAR(moved.top() - box.top(), 50, 1e-6);
  // The spark: one subpath, 156 lines, a cubic as the 42nd segment, then the close.
  const auto& spark = ClaudeSparkShape::outline().elements;
  ASSERT_EQ(spark.size(), 1u + 157u + 1u);
  EXPECT_EQ(spark.front().kind, ClaudeOutline::Kind::move);
  EXPECT_EQ(spark.back().kind, ClaudeOutline::Kind::close);
  int lines = 0;
  // The bounds leave out the opening move and the close. Since the move has index 0, index 42
  // below is the 42nd segment.
  for (std::size_t i = 1; i + 1 < spark.size(); ++i)
    lines += spark[i].kind == ClaudeOutline::Kind::line;
  EXPECT_EQ(lines, 156);
  EXPECT_EQ(spark[42].kind, ClaudeOutline::Kind::cubic);
}

TEST(ClaudeMarks, GhostEyesStandClearOfItsOutline) {
  claudeNeedsApp();
  const QPainterPath ghost = ClaudeSparkMark::ghostPath(QRectF(0, 0, 20, 20));
  // Flattens each subpath to a polygon. The body must come first in the outline and the two eyes
  // after it, as the indices below rely on that order.
  const QList<QPolygonF> parts = ghost.toSubpathPolygons();
  ASSERT_EQ(parts.size(), 3);
  QPainterPathStroker stroker;
  // A pen 1.6 wide puts 0.8 of ink on either side of a line, so an eye's line has to stay more
  // than 1.6 away from the body's.
  stroker.setWidth(1.6);
  stroker.setCapStyle(Qt::RoundCap);
  stroker.setJoinStyle(Qt::RoundJoin);
  QPainterPath body;
  body.addPolygon(parts[0]);
  const QPainterPath bodyInk = stroker.createStroke(body);
  const QRectF bodyBox = body.boundingRect();
  // The ghost is designed on a 24-unit square: left 4 and top 2 become 3.33 and 1.67 at a size of
  // 20. The tolerances allow for the flattened curves.
  EXPECT_NEAR(bodyBox.left(), 4 * 20.0 / 24, 0.01);
  EXPECT_NEAR(bodyBox.top(), 2 * 20.0 / 24, 0.05);
  for (int eye = 1; eye <= 2; ++eye) {
    QPainterPath dot;
    dot.addPolygon(parts[eye]);
    EXPECT_FALSE(stroker.createStroke(dot).intersects(bodyInk)) << eye;
  }
}

// Shows the real view in a window at the canvas's own size, with both of its clocks replaced by
// one manual clock, and reaches through it to the chat screen inside.
class ClaudeOnScreen : public ::testing::Test {
protected:
  static void SetUpTestSuite() { claudeNeedsApp(); }
  void SetUp() override {
    // The reader is shared by the whole process, so it is set before the view exists and put back
    // in TearDown; otherwise a test that asks for reduced motion would affect the next one.
    ReduceMotion::setReader([] { return false; });
    view_ = std::make_unique<AppScreenView>(
        AppScreenKind::claude, AppScreenState{"", false, true, false}, nullptr, clock_, clock_);
    view_->resize(1200, 720);
    view_->show();
    // A window is not necessarily visible as soon as show returns, so the test waits for it.
    ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return view_->isVisible(); }));
    screen_ = view_->findChild<ClaudeScreen*>();
    ASSERT_NE(screen_, nullptr);
  }
  void TearDown() override {
    ReduceMotion::setReader([] { return false; });
  }

  const ClaudeReplyTimeline::Values& values() const { return screen_->main().values(); }
  // Repaints the screen's present state and look into a recording device, which gives the visible
  // texts as strings instead of pixels.
  QStringList drawnTexts() const {
    RecordingPaintDevice device(1200, 720);
    {
      QPainter p(&device);
      ClaudeScreen::paint(p, QRectF(0, 0, 1200, 720), screen_->state(), screen_->main().look());
    }
    return device.visibleTexts();
  }

  // Declared before the view, which uses it, so that the clock is destroyed after the view.
  ManualClock clock_;
  std::unique_ptr<AppScreenView> view_;
  // Found inside the view and owned by it; valid for as long as the view is.
  ClaudeScreen* screen_ = nullptr;
};

TEST_F(ClaudeOnScreen, HiddenAndShownReplaysTheReply) {
  view_->setState({"Tile it", false, true, true});
  clock_.advanceSeconds(1.5);
  EXPECT_GT(values().replyChars, 0);
  view_->hide();
  // Long enough for the whole reply if it were still running.
  clock_.advanceSeconds(5);
  EXPECT_LT(values().replyChars, 189); // cancelled while hidden
  view_->show();
  ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return view_->isVisible(); }));
  // Showing the view starts again from the initial values instead of resuming, so the spark needs
  // its full first pause once more.
  EXPECT_EQ(values(), ClaudeReplyTimeline::Values{});
  clock_.advanceSeconds(0.381);
  EXPECT_TRUE(values().sparkTurned);
  // Other changes of the state leave the timeline alone.
  view_->setState({"Tile it now", false, false, true});
  EXPECT_TRUE(values().sparkTurned);
}

// With reduced motion the look jumps to its end value, while the timeline's own pauses stay: the
// face is at 1 straight after sending, but the spark still waits 0.38 seconds.
TEST_F(ClaudeOnScreen, ReduceMotionJumpsButKeepsTheTiming) {
  ReduceMotion::setReader([] { return true; });
  view_->setState({"Tile it", false, true, true});
  EXPECT_EQ(screen_->main().look().face, 1);
  clock_.advanceSeconds(0.381);
  EXPECT_EQ(screen_->main().look().spark, 1);
  EXPECT_FALSE(screen_->main().isMoving());
  // Motion is allowed again before unsending, so a quarter of a second later the face must be part
  // of the way back.
  ReduceMotion::setReader([] { return false; });
  view_->setState({"Tile it", false, true, false});
  clock_.advanceSeconds(0.25);
  const ClaudeMain::Look halfway = screen_->main().look();
  EXPECT_GT(halfway.face, 0);
  EXPECT_LT(halfway.face, 1);
  EXPECT_EQ(halfway.spark, 0); // the reset is never animated
}

TEST_F(ClaudeOnScreen, PicturesBeforeAndAfterSending) {
  const auto folder = orv::testing::pictureFolder("mockup-snapshots");
  std::filesystem::create_directories(folder);
  const std::string prompt = "Draft the tiling variation for Site 2";
  // Saves a picture of the view and checks that it is not blank by counting the different colours
  // on every third pixel of every third row.
  const auto picture = [&](const char* name) {
    const QImage image = view_->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(1200, 720));
    image.save(QString::fromStdString((folder / (std::string(name) + ".png")).string()));
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
      for (int x = 0; x < image.width(); x += 3)
        colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 40) << name << " is blank";
  };
  view_->setState({prompt, true, true, false});
  clock_.advanceSeconds(0.3);
  picture("claude-typed");
  QStringList texts = drawnTexts();
  EXPECT_TRUE(texts.contains("Claude"));
  EXPECT_TRUE(texts.contains("New"));
  // The texts are joined with spaces because a wrapped prompt may be recorded as several pieces.
  EXPECT_TRUE(texts.join(' ').contains(QString::fromStdString(prompt)));
  EXPECT_FALSE(texts.join(' ').contains("Here\u2019s a short"));
  view_->setState({prompt, false, false, true});
  // Three seconds pass the 2.99 at which the tools appear, so the picture shows the finished
  // reply.
  clock_.advanceSeconds(3);
  picture("claude-replied");
  texts = drawnTexts();
  EXPECT_TRUE(texts.contains("Claude"));
  EXPECT_TRUE(texts.join(' ').contains(QString::fromStdString(prompt))); // the bubble
  EXPECT_TRUE(texts.join(' ').contains("Here\u2019s a short variation"));
  // The state still carries the prompt, yet the composer shows its docked placeholder: after
  // sending, the prompt belongs to the bubble.
  EXPECT_TRUE(texts.contains("Reply to Claude\u2026"));
  EXPECT_FALSE(texts.contains("How can I help you today?"));
}

} // namespace
} // namespace orv
