// The mail mock screen: its animations on the manual clock, the inbox rows and the compose
// body as recorded drawings, and whole pictures through AppScreenView on a private X server
// (kept under "mockup-snapshots" for looking at).
#include <gtest/gtest.h>

#include "app/onboarding/flow/views/FrameTicker.h"
#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "app/onboarding/flow/views/testing/RecordingPaintDevice.h"
#include "app/onboarding/mockups/mail/GmailScreenScale.h"
#include "app/onboarding/mockups/mail/views/GmailBody.h"
#include "app/onboarding/mockups/mail/views/GmailCanvas.h"
#include "app/onboarding/mockups/mail/views/GmailCard.h"
#include "app/onboarding/mockups/mail/views/GmailCompose.h"
#include "app/onboarding/mockups/mail/views/GmailMotion.h"
#include "app/onboarding/mockups/mail/views/GmailRowView.h"
#include "app/onboarding/mockups/mail/views/GmailScreen.h"
#include "app/onboarding/mockups/mail/views/GmailSnack.h"
#include "app/onboarding/mockups/views/AppScreenPlayer.h"
#include "app/onboarding/mockups/views/AppScreenView.h"
#include "app/onboarding/mockups/views/tests/MockScreenTest.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "base/tests/PictureFolder.h"
#include "platform/screens/ReduceMotion.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSet>

#include <filesystem>

namespace orv {
namespace {

using testing::RecordingPaintDevice;
using Look = GmailMotion::Look;

// Must stay too long for one 484-point line, since the body test expects it to wrap. It must also
// contain " with", where the picture test cuts it to get the half-typed state.
constexpr const char* gmailTakeText =
    "Hi Hannah, the revised kitchen quote is attached with the extra circuits included";

class GmailScreenTest : public MockScreenTest {
protected:
  // What the canvas draws for `state` at the design size with `look`.
  static void record(RecordingPaintDevice& device, const AppScreenState& state, const Look& look) {
    // The painter ends with this function, so the device can be read as soon as `record()`
    // returns.
    QPainter p(&device);
    GmailScreen{state, look}.paint(p, QRectF(0, 0, device.width(), device.height()));
  }

  // Time moves when a test says so, which lets the tests ask for exact moments of an animation.
  ManualClock clock_;
};

TEST_F(GmailScreenTest, SendingSlidesTheWindowAwayAndRaisesTheSnackLate) {
  GmailMotion motion;
  AppScreenState state{gmailTakeText, false, true, false};
  // The first call gives the motion its starting state; the changes that follow are eased from
  // there.
  motion.follow(state, clock_.now(), false);
  EXPECT_EQ(motion.look(clock_.now()), Look{});
  EXPECT_FALSE(motion.isMoving(clock_.now()));

  state.sent = true;
  const TimePoint sentAt = clock_.now();
  motion.follow(state, sentAt, false);
  struct TimedLook {
    double at;
    double sent, snack, pressed; // -1: strictly between 0 and 1
  };
  // The press is half done at 0.075 s and complete at 0.15 s. The window is halfway at 0.325 s and
  // gone at 0.65 s. The snack has not begun at 0.45 s, is on its way at 0.6 s and is fully up by
  // 0.95 s.
  const TimedLook sending[] = {
      {0, 0, 0, 0},     {0.075, -1, 0, 0.5}, {0.15, -1, 0, 1}, {0.325, 0.5, 0, 1},
      {0.45, -1, 0, 1}, {0.6, -1, -1, 1},    {0.65, 1, -1, 1}, {0.95, 1, 1, 1},
  };
  // Values in between are checked loosely, so the easing curve may change as long as its start,
  // end and the listed halfway points hold.
  const auto check = [](double value, double expected) {
    if (expected < 0) {
      EXPECT_GT(value, 0);
      EXPECT_LT(value, 1);
    } else {
      EXPECT_NEAR(value, expected, 1e-6);
    }
  };
  for (const TimedLook& t : sending) {
    SCOPED_TRACE(::testing::Message() << "sending, at " << t.at);
    const Look look = motion.look(sentAt + seconds(t.at));
    check(look.sent, t.sent);
    check(look.snack, t.snack);
    check(look.pressed, t.pressed);
  }
  // The motion must report itself moving until its last part, the snack, is done at 0.95 s; these
  // two times lie just before and just after.
  EXPECT_TRUE(motion.isMoving(sentAt + seconds(0.9)));
  EXPECT_FALSE(motion.isMoving(sentAt + seconds(0.96)));

  // Back to unsent (a looping take): no delay on the way back.
  const TimePoint backAt = sentAt + seconds(2);
  // Two seconds after the send all three values rest at 1, so the way back starts from full
  // values.
  state.sent = false;
  motion.follow(state, backAt, false);
  // All three have left 1 by 0.1 s. The press is back at 0.15 s, the snack at 0.5 s and the window
  // at 0.65 s.
  const TimedLook returning[] = {
      {0, 1, 1, 1}, {0.1, -1, -1, -1}, {0.15, -1, -1, 0}, {0.5, -1, 0, 0}, {0.65, 0, 0, 0}};
  for (const TimedLook& t : returning) {
    SCOPED_TRACE(::testing::Message() << "returning, at " << t.at);
    const Look look = motion.look(backAt + seconds(t.at));
    check(look.sent, t.sent);
    check(look.snack, t.snack);
    check(look.pressed, t.pressed);
  }
}

TEST_F(GmailScreenTest, DictationRingFadesAndReducedMotionJumps) {
  GmailMotion motion;
  AppScreenState state{"", false, true, false};
  motion.follow(state, clock_.now(), false);
  state.isDictating = true;
  // Same clock time as the first call, so the 0.3 s fade counts from here and is half done at 0.15
  // s.
  motion.follow(state, clock_.now(), false);
  EXPECT_DOUBLE_EQ(motion.look(clock_.now() + seconds(0.15)).ring, 0.5);
  EXPECT_DOUBLE_EQ(motion.look(clock_.now() + seconds(0.3)).ring, 1);

  // Drawn at 0.35 of the blue while dictating, not at all otherwise.
  const auto ringOpacity = [](const RecordingPaintDevice& device) {
    // Finds the ring by its colour and its 1.5 stroke. Colour alpha and painter opacity are
    // multiplied, so it does not matter which of the two carries the fade. With no such stroke the
    // result is 0.
    for (const auto& s : device.shapes())
      if (s.stroke.isValid() && s.stroke.rgb() == QColor(0x0B, 0x57, 0xD0).rgb() &&
          s.strokeWidth == 1.5)
        return s.stroke.alphaF() * s.opacity;
    return 0.0;
  };
  RecordingPaintDevice device(1200, 720);
  // The settled look stands for the state once its easing is over, so no clock is needed here.
  record(device, state, GmailMotion::settled(state));
  EXPECT_NEAR(ringOpacity(device), 0.35, 0.01);
  // Without this the ring of the first drawing would still be found in the second.
  device.clear();
  record(device, {"", false, true, false}, Look{});
  EXPECT_EQ(ringOpacity(device), 0);

  // Under reduce motion both changes take effect at once.
  GmailMotion still;
  still.follow({"", false, true, false}, clock_.now(), true);
  // Typing, dictating and sending all change in one step, so all four parts of the look must be at
  // 1 with no time passed.
  still.follow({"x", true, true, true}, clock_.now(), true);
  EXPECT_EQ(still.look(clock_.now()), (Look{1, 1, 1, 1}));
  EXPECT_FALSE(still.isMoving(clock_.now()));
}

TEST_F(GmailScreenTest, ComposeAndSnackArePlacedByTheLook) {
  const AppScreenState state{"Hello", false, true, false};
  const QRectF compose = GmailCanvas::composeFrame(QSizeF(1200, 720));
  // On a 1200 x 720 canvas this is left 612 and top 234: the window stands on the bottom edge, 72
  // from the right.
  EXPECT_EQ(compose, QRectF(1200 - 72 - 516, 720 - 486, 516, 486));
  // Gives a text's centre height and opacity. A missing text fails the test but returns 0 and -1,
  // so the later checks still run without touching a null pointer.
  const auto drawn = [&](const Look& look, const QString& text) {
    RecordingPaintDevice device(1200, 720);
    record(device, state, look);
    const auto* t = device.findText(text);
    EXPECT_NE(t, nullptr) << text.toStdString();
    return t ? std::pair{t->box.center().y(), t->opacity} : std::pair{0.0, -1.0};
  };
  const auto [titleY, titleOpacity] = drawn(Look{}, "New message");
  EXPECT_NEAR(titleY, compose.top() + 20, 1);
  EXPECT_EQ(titleOpacity, 1);
  const auto [goneY, goneOpacity] = drawn(Look{1, 1, 0, 1}, "New message");
  // The window is still drawn when fully gone, 72 lower and at opacity 0, which is why its title
  // can be found at all.
  EXPECT_NEAR(goneY, titleY + 72, 1e-6);
  EXPECT_EQ(goneOpacity, 0);

  // The snack bar is laid out before sending, only transparent and 18 lower.
  const QString sent = GmailSnack::confirmation();
  const auto [hiddenY, hiddenOpacity] = drawn(Look{}, sent);
  const auto [shownY, shownOpacity] = drawn(Look{1, 1, 0, 1}, sent);
  // The bar is 48 high and ends 24 above the canvas's bottom, so its text is centred at 672;
  // hidden, it is at 690.
  EXPECT_NEAR(shownY, 720 - 24 - 24, 1);
  EXPECT_NEAR(hiddenY, shownY + 18, 1e-6);
  EXPECT_EQ(hiddenOpacity, 0);
  EXPECT_EQ(shownOpacity, 1);
}

TEST_F(GmailScreenTest, BodyFlowsWordsAndPutsTheCaretAfterTheLast) {
  const auto layout = [](const std::string& typed) { return GmailBody{typed, true}.layout(484); };
  // Nothing typed, or only spaces and breaks: the caret alone at the top-left, one line high.
  for (const char* empty : {"", "  \n \n"}) {
    const GmailBody::Layout l = layout(empty);
    EXPECT_TRUE(l.words.empty());
    EXPECT_EQ(l.caret, QPointF(0, 0));
    EXPECT_EQ(l.height, 20);
  }
  // Runs of spaces lay out as one space; one or more breaks as one empty line's gap.
  const GmailBody::Layout spaced = layout("one     two");
  const GmailBody::Layout single = layout("one two");
  // Stops the test here on a wrong count, because the next lines index the second word.
  ASSERT_EQ(spaced.words.size(), 2u);
  EXPECT_EQ(spaced.words[1].frame, single.words[1].frame);
  // One space is 3.9 wide; the equal frames above show that five spaces give the same gap.
  EXPECT_NEAR(spaced.words[1].frame.left() - spaced.words[0].frame.right(), 3.9, 1e-9);
  for (const char* broken : {"one\ntwo", "one\n\n\ntwo"}) {
    const GmailBody::Layout l = layout(broken);
    ASSERT_EQ(l.words.size(), 2u);
    // Lines are 20 high, so 40 means one empty line lies between the words, and the total is three
    // lines, 60. Three breaks must give the same as one.
    EXPECT_EQ(l.words[1].frame.top() - l.words[0].frame.top(), 40) << broken;
    EXPECT_EQ(l.height, 60);
  }
  // A trailing break adds nothing: the caret stays 1 point... after "a" on its line.
  const GmailBody::Layout trailing = layout("a\n");
  // Were the last break counted, the height would be more than one line and the caret would leave
  // the word's line.
  ASSERT_EQ(trailing.words.size(), 1u);
  EXPECT_EQ(trailing.caret, QPointF(trailing.words[0].frame.right(), 0));
  EXPECT_EQ(trailing.height, 20);
  // Many words wrap inside 484 and keep their order.
  const GmailBody::Layout take = layout(gmailTakeText);
  EXPECT_GT(take.height, 20);
  // The small allowance is for rounding where word widths are added up.
  for (const auto& w : take.words)
    EXPECT_LE(w.frame.right(), 484 + 1e-9) << w.text.toStdString();
}

TEST_F(GmailScreenTest, RowsDrawChipsSubjectSnippetAndCutSender) {
  // The painter lives just for this call, so the recording is complete when the checks read it.
  // The row is drawn at the device's origin, which makes recorded positions row positions.
  const auto drawRow = [](RecordingPaintDevice& device, const GmailRow& row) {
    QPainter p(&device);
    GmailRowView{row}.paint(p, {0, 0}, 1072);
  };
  GmailRow row{"Accounts, Morrow Builders",
               0,
               true,
               false,
               {{"Leads", 0x16A765, 0xFFFFFF}, {"Council", 0x4986E7, 0xFFFFFF}},
               "Kitchen fit-out quote",
               "Hi James",
               "3:12 PM",
               {}};
  // A row without attachments is 40 high; the two files added further down make it 80.
  EXPECT_EQ(GmailRowView{row}.height(), 40);
  RecordingPaintDevice device(1072, 80);
  drawRow(device, row);
  // A present count of 0 is shown; chips come first, 5 apart (each padded 4 round its text).
  EXPECT_TRUE(device.drew("0"));
  const auto* leads = device.findText("Leads");
  const auto* council = device.findText("Council");
  const auto* subject = device.findText("Kitchen fit-out quote");
  ASSERT_TRUE(leads && council && subject);
  // The sender's column is 180 wide. The first chip starts right after it, and its text lies 4
  // further in.
  EXPECT_NEAR(leads->box.left(), GmailRowView::senderLeft + 180 + 4, 0.5);
  // Between two chip texts lie the first chip's padding, the gap and the second one's padding: 4 +
  // 5 + 4 = 13. The subject has no padding of its own, so it follows after 9.
  EXPECT_NEAR(council->box.left() - leads->box.right(), 4 + 5 + 4, 0.5);
  EXPECT_NEAR(subject->box.left() - council->box.right(), 4 + 5, 0.5);
  EXPECT_EQ(subject->font.bold(), true);
  EXPECT_TRUE(device.drew(" - Hi James"));

  // A long sender is cut with an ellipsis inside its column; a long subject keeps its width
  // and pushes the snippet into its ellipsis.
  row.from = "Clearwater Plumbing Services and Drainage Contractors Limited";
  // Clears the count and the chips, which leaves the sender and the subject to be checked on their
  // own.
  row.count.reset();
  row.chips.clear();
  row.subject = std::string(60, 'W');
  row.snippet = "Booked for Thursday week, 8am start on site";
  row.files = {"Site plan.png", "Quote.pdf"};
  EXPECT_EQ(GmailRowView{row}.height(), 80);
  device.clear();
  drawRow(device, row);
  // The cut name no longer equals the full one, so it is looked up by its first word. Starting
  // from the first text keeps the pointer valid if none matches.
  const auto* sender = &device.texts()[0];
  for (const auto& t : device.texts())
    if (t.text.startsWith("Clearwater"))
      sender = &t;
  EXPECT_TRUE(sender->text.endsWith(QChar(0x2026))) << sender->text.toStdString();
  // Measured with the font it was recorded in, against the sender column's 180.
  EXPECT_LE(QFontMetricsF(sender->font).horizontalAdvance(sender->text), 180);
  const auto* longSubject = device.findText(QString(60, 'W'));
  ASSERT_NE(longSubject, nullptr);
  // The drawn box must be as wide as all 60 letters, so the subject was neither cut nor squeezed.
  EXPECT_NEAR(longSubject->box.width(),
              QFontMetricsF(longSubject->font).horizontalAdvance(QString(60, 'W')), 0.5);
  // A snippet left out altogether passes too, since no text then starts with the dash.
  for (const auto& t : device.texts())
    if (t.text.startsWith(" - "))
      EXPECT_TRUE(t.text.endsWith(QChar(0x2026)) || t.text.isEmpty()) << t.text.toStdString();
  // Every attachment shows the "PDF" badge, whatever its extension.
  EXPECT_EQ(device.visibleTexts().count("PDF"), 2);

  // Only the first tab is blue.
  RecordingPaintDevice card(1072, 656);
  {
    QPainter p(&card);
    GmailCard{QSizeF(1072, 656)}.paint(p, {0, 0});
  }
  // Written out rather than taken from GmailPalette, so these expectations do not follow a change
  // to the palette.
  const QColor blue(0x0B, 0x57, 0xD0), grey(0x44, 0x47, 0x46);
  EXPECT_EQ(card.findText("Primary")->color, blue);
  for (const char* tab : {"Promotions", "Social", "Updates"})
    EXPECT_EQ(card.findText(tab)->color, grey) << tab;
}

// Pixels of two pictures that differ, outside `allowed`.
int differingPixelsOutside(const QImage& a, const QImage& b, const std::vector<QRectF>& allowed) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      // A pixel is judged by its centre, so one that an allowed rectangle covers by less than half
      // along an edge is still compared.
      const QPointF at(x + 0.5, y + 0.5);
      if (std::any_of(allowed.begin(), allowed.end(),
                      [&](const QRectF& r) { return r.contains(at); }))
        continue;
      // The comparison counts as 1 or 0. Both pictures must have the same size, as the loops run
      // over the first one's.
      differing += a.pixel(x, y) != b.pixel(x, y);
    }
  return differing;
}

TEST_F(GmailScreenTest, TakePicturesThroughTheAppScreenView) {
  const auto folder = orv::testing::pictureFolder("mockup-snapshots");
  std::filesystem::create_directories(folder);
  const std::string text = gmailTakeText;
  // Ends after "attached", before the space, so the half-typed state has no trailing blank.
  const std::string half = text.substr(0, text.find(" with"));
  struct Picture {
    const char* name;
    AppScreenState state;
  };
  const Picture pictures[] = {
      {"empty", {"", false, true, false}},
      {"half-dictating", {half, true, true, false}},
      {"typed", {text, false, true, false}},
      {"sent", {text, false, false, true}},
  };
  for (const QSize size : {QSize(600, 360), QSize(1200, 720)}) {
    std::map<std::string, QImage> images;
    for (const Picture& picture : pictures) {
      const std::string name =
          std::string("mail-") + picture.name + "-" + std::to_string(size.width()) + ".png";
      SCOPED_TRACE(name);
      // Each picture gets a new view that starts in its state, and the clock stands still, so no
      // easing from one picture reaches the next.
      AppScreenView view(AppScreenKind::gmail, picture.state, nullptr, clock_);
      view.resize(size);
      view.show();
      ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return view.isVisible(); }));
      const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
      image.save(QString::fromStdString((folder / name).string()));
      // Looks at every second pixel both ways. More than 40 different colours is taken as proof
      // that something was painted, text edges included.
      QSet<QRgb> colours;
      for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
          colours.insert(image.pixel(x, y));
      EXPECT_GT(colours.size(), 40) << name << " is blank";
      images[picture.name] = image;

      // The grabbed picture cannot tell which texts it holds, so the same state is drawn once more
      // onto a recording device.
      RecordingPaintDevice device(size.width(), size.height());
      {
        QPainter p(&device);
        AppScreenView::paint(p, QRectF(QPointF(), QSizeF(size)), AppScreenKind::gmail,
                             picture.state);
      }
      // Takes visible texts, because the hidden window or bar is still drawn at opacity 0 and
      // `findText()` would find it.
      const QStringList drawn = device.visibleTexts();
      EXPECT_EQ(drawn.contains("New message"), !picture.state.sent);
      EXPECT_EQ(drawn.contains(GmailSnack::confirmation()), picture.state.sent);
      if (!picture.state.sent) {
        // The typed words, in order, among the drawn texts.
        qsizetype from = drawn.indexOf("New message");
        for (const QString& word :
             QString::fromStdString(picture.state.typed).split(' ', Qt::SkipEmptyParts)) {
          // Searching on from the previous word keeps the order and copes with repeats: the second
          // "the" is looked for after "with". Starting at the window's title skips equal words
          // drawn before it.
          const qsizetype at = drawn.indexOf(word, from);
          EXPECT_GT(at, from) << word.toStdString();
          from = at;
        }
      }
    }
    // Sending changes nothing outside the compose window and the snack bar (shadows included,
    // the window also where it slid to).
    const double s = GmailScreenScale::fitting(size.width(), size.height()).scale;
    // Frames are laid out in canvas points, so the view's size is divided by the scale first: at
    // 0.5, a 600 x 360 view has a 1200 x 720 canvas. `toDevice` turns the frames back into pixels.
    const QSizeF canvas(size.width() / s, size.height() / s);
    // 12 on each side leaves room for the shadow, and the extra 72 below covers the window's
    // slide; the snack gets 18 for its rise.
    const QRectF compose = GmailCanvas::composeFrame(canvas).adjusted(-12, -12, 12, 72 + 12);
    const QRectF snack = GmailCanvas::snackFrame(canvas).adjusted(-12, -12, 12, 18 + 12);
    const QTransform toDevice = QTransform::fromScale(s, s);
    EXPECT_EQ(differingPixelsOutside(images["typed"], images["sent"],
                                     {toDevice.mapRect(compose), toDevice.mapRect(snack)}),
              0);
    // Guards the check above, which two equal pictures would also pass.
    EXPECT_NE(images["typed"], images["sent"]);
  }
}

TEST_F(GmailScreenTest, ViewEasesASendOnTheFrameTimer) {
  AppScreenView view(AppScreenKind::gmail, {"Quote attached", false, true, false}, nullptr, clock_);
  view.resize(600, 360);
  view.show();
  ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return view.isVisible(); }));
  const QImage before = view.grab().toImage();
  // The state changes on a view already shown, which starts the easing and with it the shared
  // frame timer.
  view.setState({"Quote attached", false, true, true});
  EXPECT_TRUE(FrameTicker::shared().isRunning());
  clock_.advanceSeconds(0.3);
  // Grabbed without a tick, so the painting itself must read the clock to show the window on its
  // way.
  const QImage midway = view.grab().toImage();
  clock_.advanceSeconds(1);
  // 1.3 s after the send everything has settled; the view needs this tick to notice that and let
  // the timer stop.
  FrameTicker::shared().tick();
  EXPECT_FALSE(FrameTicker::shared().isRunning());
  const QImage after = view.grab().toImage();
  EXPECT_NE(midway, before);
  EXPECT_NE(midway, after);
}

TEST_F(GmailScreenTest, PlayerEasesTheComposeWindowAwayAfterSending) {
  AppScreenPlayer player({AppScreenKind::gmail, "Quote attached", 0, false, {}, true, false, {}},
                         clock_);
  player.resize(600, 360);
  player.show();
  ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return player.isVisible(); }));
  // Steps the clock by 1/60 s and ticks each time, as a running display would. `t` counts from the
  // clock's zero point, not from the player's start.
  const auto runTo = [&](double t) {
    while (toSeconds(clock_.now() - TimePoint{}) < t) {
      clock_.advanceSeconds(1.0 / 60);
      FrameTicker::shared().tick();
    }
    return player.grab().toImage();
  };
  const TimePoint zero = clock_.now();
  // Turns a time within the take into the clock time that `runTo()` expects.
  const auto at = [&](double t) { return runTo(toSeconds(zero - TimePoint{}) + t); };
  // Just before the send at 4.55 s. The next grab is 0.2 s into the slide, and the last is 1.45 s
  // after the send, when everything rests.
  const QImage typed = at(4.5);
  const QImage leaving = at(4.75); // sent at 4.55 s
  const QImage gone = at(6.0);
  EXPECT_TRUE(player.frame().state.sent);
  EXPECT_NE(leaving, typed);
  EXPECT_NE(leaving, gone);

  // Shown again, the take starts from a still idle picture: no window easing back in.
  player.hide();
  player.show();
  ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return player.isVisible(); }));
  const TimePoint again = clock_.now();
  const QImage start = player.grab().toImage();
  // If an easing were left over from the finished take, the picture would have changed after these
  // 0.2 s.
  runTo(toSeconds(again - TimePoint{}) + 0.2);
  EXPECT_EQ(player.grab().toImage(), start);
}

TEST_F(GmailScreenTest, RailLabelsRunPastTheBottomUnsqueezed) {
  RecordingPaintDevice device(1200, 720);
  record(device, {"", false, true, false}, Look{});
  // The last two labels (their colours are their own) keep the 29-point pitch below the edge.
  const auto topOf = [&](QRgb colour) {
    // Limited to shapes within the left 72 points, so the same colour elsewhere on the canvas does
    // not match. Gives the height of the shape's centre, or -1 if there is none.
    for (const auto& s : device.shapes())
      if (s.fill.isValid() && s.fill.rgb() == colour && s.bounds.right() <= 72)
        return s.bounds.center().y();
    return -1.0;
  };
  const double tenth = topOf(QColor(0x4A, 0x86, 0xE8).rgb());
  const double last = topOf(QColor(0xFB, 0x4C, 0x2F).rgb());
  // The sum is 750, already below the 720-high canvas, and the last label follows at 779. Labels
  // squeezed to fit would fail both checks.
  EXPECT_NEAR(tenth, 64 + 80 + 248 + 58 + 10 * 29 + 10, 0.5);
  EXPECT_NEAR(last - tenth, 29, 1e-6);
  EXPECT_GT(last, 720);
}

TEST_F(GmailScreenTest, AZeroAreaDrawsNothingAndBreaksNothing) {
  QImage image(10, 10, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    // The empty rectangle lies inside the image, so anything drawn by mistake would land on the
    // pixels checked below.
    GmailScreen{{"words", true, true, false}}.paint(p, QRectF(3, 3, 0, 0));
  }
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(image.pixel(x, y), QColor(Qt::white).rgb());
}

} // namespace
} // namespace orv
