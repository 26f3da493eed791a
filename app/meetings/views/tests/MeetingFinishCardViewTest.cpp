// The finish card drawn on a private X server with its animations run to their end on the
// manual clock.
#include "app/meetings/views/MeetingFinishCardView.h"

#include "app/meetings/MeetingSpeakerColor.h"
#include "app/meetings/views/MeetingSaveAnimation.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "platform/screens/ReduceMotion.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>

#include <cstdlib>

namespace orv {
namespace {

// The double space in the title exercises word splitting. Each person's last field is the index,
// so the colour expected for a chip follows from its position.
MeetingFinishCard sampleCard(std::size_t people = 3) {
  MeetingFinishCard card{"Weekly  launch sync", "32 min", {}, {"Ship on Friday", "Send deck"}, 7};
  for (std::size_t i = 0; i < people; ++i)
    card.people.push_back({static_cast<std::int64_t>(i), i == 0 ? "You" : "Sam Lee", i == 0,
                           static_cast<std::int64_t>(i)});
  return card;
}

// The views read this fixture's clock, so their animations move only when a test advances it.
class MeetingFinishCardViewTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { testing::XvfbSession::ensure(); }
  void SetUp() override {
    clock.setWallNow(WallTime{});
    ReduceMotion::setReader([this] { return reduceMotion; });
  }
  void TearDown() override {
    // The reader installed in SetUp captures this fixture, so it must be replaced before the
    // fixture is destroyed.
    ReduceMotion::setReader([] { return false; });
  }

  std::unique_ptr<MeetingFinishCardView> make(MeetingFinishCard card,
                                              MeetingFinishPhase phase = MeetingFinishPhase::saving,
                                              double band = 344, double notch = 32) {
    // The view holds a reference to the clock and its callback captures the fixture, so it must
    // not outlive the test.
    auto view = std::make_unique<MeetingFinishCardView>(
        std::move(card), phase, band, notch, [this] { ++opened; }, false, clock);
    view->show(); // on screen: it drops open
    return view;
  }
  QImage render(MeetingFinishCardView& view, const char* name = nullptr) {
    clock.advanceSeconds(5); // every animation at its end
    QImage image = view.grab().toImage();
    if (const char* folder = std::getenv("ORV_CARD_PNG_DIR"); folder && name)
      image.save(QString(folder) + "/" + name + ".png");
    return image;
  }
  // Requires full opacity as well as near-black colour, so a transparent pixel is not black.
  static bool blackAt(const QImage& image, QPointF at) {
    const QColor c = image.pixelColor(at.toPoint());
    return c.alpha() == 255 && c.red() < 8 && c.green() < 8 && c.blue() < 8;
  }
  // Means "some pixel isn't card black", so it proves drawing only where the opaque card lies
  // behind the rect. An empty rect gives false.
  static bool drawnIn(const QImage& image, const QRectF& rect) {
    for (int y = static_cast<int>(rect.top()); y < rect.bottom(); ++y)
      for (int x = static_cast<int>(rect.left()); x < rect.right(); ++x)
        if (!blackAt(image, QPointF(x, y)))
          return true;
    return false;
  }

  ManualClock clock;
  bool reduceMotion = false;
  int opened = 0;
};

TEST_F(MeetingFinishCardViewTest, nothingIsRevealedWhileSaving) {
  auto view = make(sampleCard());
  EXPECT_EQ(view->accessibleName(), "Saving meeting");
  const auto image = render(*view, "meeting-finish-card-saving");
  EXPECT_TRUE(view->saveAnimation().isTicking());
  // The layout gives the open positions even while saving, so the test can look at the places
  // where items would later appear.
  const auto layout = view->layout();
  ASSERT_EQ(layout.words.size(), 3u) << "two spaces make no empty word";
  for (const auto& rect : layout.words)
    EXPECT_FALSE(drawnIn(image, rect));
  for (const auto& rect : layout.chips)
    EXPECT_FALSE(drawnIn(image, rect));
  for (const auto& rect : layout.points)
    EXPECT_FALSE(drawnIn(image, rect));
  EXPECT_FALSE(drawnIn(image, layout.button));
  EXPECT_TRUE(drawnIn(image, layout.header)) << "the saving row and the duration";
}

TEST_F(MeetingFinishCardViewTest, savedRevealsEverythingAndOpensTheNote) {
  auto view = make(sampleCard());
  // The view was made in the saving phase, so this change starts the reveal that render then runs
  // to its end.
  view->setPhase(MeetingFinishPhase::saved);
  EXPECT_EQ(view->accessibleName(), "Meeting saved to Meeting notes. Weekly  launch sync");
  const auto image = render(*view, "meeting-finish-card-saved");
  const auto layout = view->layout();
  for (const auto& rect : layout.words)
    EXPECT_TRUE(drawnIn(image, rect));
  ASSERT_EQ(layout.chips.size(), 3u);
  // Samples one pixel 11 right of and 3 below the chip's corner, where the speaker's colour must
  // appear unblended.
  EXPECT_EQ(image.pixelColor(layout.chips[0].topLeft().toPoint() + QPoint(11, 3)),
            meetingSpeakerColor(true, 0));
  EXPECT_EQ(image.pixelColor(layout.chips[2].topLeft().toPoint() + QPoint(11, 3)),
            meetingSpeakerColor(false, 2));
  ASSERT_EQ(layout.points.size(), 2u);
  EXPECT_TRUE(drawnIn(image, layout.points[1]));
  ASSERT_FALSE(layout.button.isEmpty());
  EXPECT_TRUE(drawnIn(image, layout.button));
  // With a card 420 wide, the button must end before 399.
  EXPECT_LT(layout.button.right(), MeetingFinishCardView::cardWidth - 21);
  EXPECT_FALSE(view->saveAnimation().isTicking()) << "the faded indicator stops repainting";

  // The button is drawn rather than being a widget, so the event goes to the card itself, with the
  // position deciding the hit. A release without a press is enough.
  QMouseEvent click(QEvent::MouseButtonRelease, layout.button.center(), layout.button.center(),
                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view.get(), &click);
  EXPECT_EQ(opened, 1);
}

TEST_F(MeetingFinishCardViewTest, theButtonNeedsANoteAndComesLast) {
  auto card = sampleCard();
  card.noteID.reset();
  auto without = make(card, MeetingFinishPhase::saved);
  EXPECT_TRUE(without->layout().button.isEmpty());

  auto view = make(sampleCard());
  view->setPhase(MeetingFinishPhase::saved);
  // Grabs directly instead of calling render, whose five seconds would skip past the button's
  // delay. The second grab comes 1.99 s after the reveal began.
  clock.advanceSeconds(0.99);
  const auto early = view->grab().toImage();
  EXPECT_FALSE(drawnIn(early, view->layout().button)) << "not before 1 s";
  clock.advanceSeconds(1.0);
  EXPECT_TRUE(drawnIn(view->grab().toImage(), view->layout().button));
  // The clock doesn't move between this and the grab, so any fade-out would still show the button.
  view->setPhase(MeetingFinishPhase::saving);
  EXPECT_FALSE(drawnIn(view->grab().toImage(), view->layout().button)) << "hides at once";
}

TEST_F(MeetingFinishCardViewTest, sixChipsOfEightPeopleAndPointsByTitleLength) {
  auto card = sampleCard(8);
  // A title of 44 characters is the longest that leaves room for two points; 45 leaves one.
  card.title = std::string(44, 'x');
  auto view = make(card, MeetingFinishPhase::saved);
  render(*view);
  EXPECT_EQ(view->layout().chips.size(), 6u);
  EXPECT_EQ(view->layout().points.size(), 2u);
  card.title = std::string(45, 'x');
  view->setCard(card);
  EXPECT_EQ(view->layout().points.size(), 1u);
  card.people.clear();
  card.points.clear();
  view->setCard(card);
  EXPECT_TRUE(view->layout().chips.empty());
  EXPECT_TRUE(view->layout().points.empty());
}

TEST_F(MeetingFinishCardViewTest, closedScaleHasFloors) {
  auto tiny = make(sampleCard(), MeetingFinishPhase::saving, 40, 5);
  // Both floors apply: 40 / 420 is about 0.095 and rises to 0.1, and 5 / 186 is about 0.027 and
  // rises to 0.05.
  EXPECT_EQ(tiny->closedScale(), QSizeF(0.1, 0.05));
  auto usual = make(sampleCard(), MeetingFinishPhase::saving, 344, 32);
  EXPECT_EQ(usual->closedScale(), QSizeF(344.0 / 420, 32.0 / 186));
}

TEST_F(MeetingFinishCardViewTest, foldingShrinksUnlessMotionIsReduced) {
  // This point lies just inside the open card's left edge. Shrinking about the top centre towards
  // a width of 344 moves that edge from 0 to 38, which uncovers the point.
  const QPointF leftEdge(4, 120);
  auto view = make(sampleCard(), MeetingFinishPhase::saved);
  render(*view);
  view->setPhase(MeetingFinishPhase::folding);
  EXPECT_FALSE(view->isOpen());
  clock.advanceSeconds(0.2);
  EXPECT_FALSE(blackAt(view->grab().toImage(), leftEdge)) << "the card shrinks";

  // The installed reader looks at this member on each call, so setting it here is enough for the
  // view made next.
  reduceMotion = true;
  auto still = make(sampleCard(), MeetingFinishPhase::saved);
  render(*still, "meeting-finish-card-reduce-motion");
  still->setPhase(MeetingFinishPhase::folding);
  clock.advanceSeconds(0.2);
  // At 0.2 s the pixel must still be opaque black, which shows that the shape kept its size; at
  // 1.2 s it must be fully transparent.
  EXPECT_TRUE(blackAt(still->grab().toImage(), leftEdge)) << "it only fades";
  clock.advanceSeconds(1);
  EXPECT_EQ(still->grab().toImage().pixelColor(leftEdge.toPoint()).alpha(), 0);
}

TEST_F(MeetingFinishCardViewTest, startsOpenShowsTheCardFromTheFirstFrame) {
  // The view is never shown and the clock never advanced, so only the startsOpen argument can have
  // opened it.
  MeetingFinishCardView view(sampleCard(), MeetingFinishPhase::saving, 344, 32, {}, true, clock);
  EXPECT_TRUE(view.isOpen());
  EXPECT_TRUE(blackAt(view.grab().toImage(), QPointF(4, 120)));
  view.setPhase(MeetingFinishPhase::folding);
  EXPECT_FALSE(view.isOpen());
}

TEST_F(MeetingFinishCardViewTest, saveIndicatorCycleAndTicking) {
  EXPECT_DOUBLE_EQ(MeetingSaveAnimation::line(0, 0).scale, 0.4);
  EXPECT_DOUBLE_EQ(MeetingSaveAnimation::line(0, 0.25).scale, 1.0);
  EXPECT_DOUBLE_EQ(MeetingSaveAnimation::line(1, 0.25).scale, 0.4 + 0.6 * 0.2);
  EXPECT_DOUBLE_EQ(MeetingSaveAnimation::line(2, 0.7).opacity, 0.85);
  EXPECT_NEAR(MeetingSaveAnimation::line(2, 0.95).opacity, 0.425, 1e-12);
  const WallTime reference{std::chrono::seconds(978307200)};
  // Five seconds are 2.5 cycles of two seconds, which leaves a fraction of 0.5.
  EXPECT_DOUBLE_EQ(MeetingSaveAnimation::cyclePosition(reference + std::chrono::seconds(5)), 0.5);

  MeetingSaveAnimation indicator(false, 12, clock);
  EXPECT_FALSE(indicator.isTicking()) << "not on screen";
  indicator.show();
  EXPECT_TRUE(indicator.isTicking());
  indicator.setFinished(true);
  // The repeating timer stops at once, although the check mark's fade has only begun on the
  // unmoved clock.
  EXPECT_FALSE(indicator.isTicking());
  EXPECT_EQ(indicator.accessibleName(), "Meeting saved");
  reduceMotion = true;
  MeetingSaveAnimation still(false, 12, clock);
  still.show();
  EXPECT_FALSE(still.isTicking()) << "drawn once with reduce motion";
}

} // namespace
} // namespace orv
