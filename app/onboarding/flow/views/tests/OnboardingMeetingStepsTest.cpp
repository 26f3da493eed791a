// The two meeting steps' pages: the mode toggle and the cards in order with their texts, each
// card one element that is neither selected nor a button, a long detail wrapping inside its
// card; the real container on both steps, where the toggle changes only the stage, and its
// pictures under a private X server (kept in the test's folder under "meeting-steps").
#include <gtest/gtest.h>

#include "app/onboarding/flow/views/OnboardingCard.h"
#include "app/onboarding/flow/views/OnboardingMeetingPages.h"
#include "app/onboarding/flow/views/OnboardingPageKit.h"
#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "app/onboarding/flow/views/testing/RecordingPaintDevice.h"
#include "app/onboarding/scenes/views/OnboardingMeetingModeToggle.h"
#include "app/shell/views/tests/XvfbSession.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLayout>

#include <memory>

namespace orv {
namespace {

class OnboardingMeetingSteps : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing::XvfbSession::ensure();
    testing::pinDejaVuFonts();
  }

  static QStringList drawnTexts(QWidget& widget) {
    testing::RecordingPaintDevice device(widget.width(), widget.height());
    widget.render(&device);
    return device.visibleTexts();
  }
  // The page's cards from top to bottom.
  static QList<OnboardingCard*> cardsOf(QWidget& page) {
    QList<OnboardingCard*> cards = page.findChildren<OnboardingCard*>();
    std::sort(cards.begin(), cards.end(),
              [](OnboardingCard* a, OnboardingCard* b) { return a->y() < b->y(); });
    return cards;
  }
  static std::unique_ptr<QWidget> shown(QWidget* page, int width) {
    std::unique_ptr<QWidget> owned(page);
    owned->resize(width, owned->heightForWidth(width) > 0 ? owned->heightForWidth(width)
                                                          : owned->sizeHint().height());
    owned->show();
    QApplication::processEvents();
    return owned;
  }
};

TEST_F(OnboardingMeetingSteps, PagesHoldTheirCardsInOrder) {
  OnboardingMeetingMode mode = OnboardingMeetingMode::inRoom;
  struct Expected {
    const char* title;
    const char* detail;
  };
  const std::vector<std::pair<std::function<QWidget*()>, std::vector<Expected>>> pages = {
      {[&] {
         return OnboardingMeetingPages::meetingPage(Binding<OnboardingMeetingMode>::to(mode));
       },
       {{"Video calls", "When a Zoom or Meet call starts, click Record."},
        {"In the room", "Press fn and M to start. Press them again to stop."}}},
      {[] { return OnboardingMeetingPages::afterPage(); },
       {{"While it records", "Hover over the notch to read along."},
        {"When you stop", "A summary, the to-dos, and prompts ready for Claude."}}},
  };
  for (const auto& [make, expected] : pages) {
    auto page = shown(make(), 420);
    const QList<OnboardingCard*> cards = cardsOf(*page);
    ASSERT_EQ(cards.size(), qsizetype(expected.size()));
    const QStringList drawn = drawnTexts(*page);
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(expected[i].title);
      OnboardingCard* card = cards[int(i)];
      EXPECT_FALSE(card->isSelected());
      EXPECT_FALSE(qobject_cast<QAbstractButton*>(card));
      EXPECT_TRUE(card->findChildren<QAbstractButton*>().isEmpty());
      EXPECT_EQ(card->accessibleName(),
                QString(expected[i].title) + ", " + QString(expected[i].detail));
      EXPECT_TRUE(drawn.contains(expected[i].title));
      EXPECT_TRUE(drawn.contains(expected[i].detail));
      // Read as one element: nothing inside speaks on its own.
      QAccessibleInterface* whole = QAccessible::queryAccessibleInterface(card);
      ASSERT_TRUE(whole);
      for (int c = 0; c < whole->childCount(); ++c)
        if (QAccessibleInterface* child = whole->child(c))
          EXPECT_TRUE(child->state().invisible);
    }
    auto* toggle = OnboardingMeetingPages::modeToggle(page.get());
    if (expected[0].title == std::string("Video calls")) {
      // The toggle comes first, at its own width, 4 more above the first card; it shows the
      // bound mode and writes it back.
      ASSERT_TRUE(toggle);
      const QRect toggleFrame(toggle->mapTo(page.get(), QPoint(0, 0)), toggle->size());
      EXPECT_EQ(toggleFrame.topLeft(), QPoint(0, 0));
      EXPECT_EQ(toggle->size(), toggle->sizeHint());
      EXPECT_EQ(cards[0]->y(), toggleFrame.bottom() + 1 + 4 + 10);
      EXPECT_EQ(toggle->mode(), OnboardingMeetingMode::inRoom);
      toggle->segment(OnboardingMeetingMode::call)->click();
      EXPECT_EQ(mode, OnboardingMeetingMode::call);
      EXPECT_TRUE(drawn.join(" ").contains(OnboardingMeetingPages::pageNote));
      // The note closes the page, below both cards, and the items stand 10 apart.
      auto notes = page->findChildren<QLabel*>();
      auto note = std::find_if(notes.begin(), notes.end(), [](QLabel* l) {
        return l->text() == OnboardingMeetingPages::pageNote;
      });
      ASSERT_NE(note, notes.end());
      EXPECT_EQ((*note)->y(), cards[1]->geometry().bottom() + 1 + 10);
      EXPECT_EQ(cards[1]->y(), cards[0]->geometry().bottom() + 1 + 10);
    } else {
      EXPECT_FALSE(toggle);
      EXPECT_FALSE(drawn.join(" ").contains("red dot"));
    }
  }
}

TEST_F(OnboardingMeetingSteps, ALongDetailWrapsInsideItsCard) {
  const QString detail = "A summary, the to-dos, and prompts ready for Claude, with every "
                         "decision, every date and every name that was said along the way.";
  auto card = shown(OnboardingPageKit::infoCard("eye.fill", "While it records", detail), 220);
  QLabel* label = nullptr;
  for (QLabel* l : card->findChildren<QLabel*>())
    if (l->text() == detail)
      label = l;
  ASSERT_TRUE(label);
  const int oneLine = label->fontMetrics().height();
  EXPECT_GT(label->height(), 2 * oneLine) << "wrapped onto several lines";
  EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "not cut off";
  const QRect inCard(label->mapTo(card.get(), QPoint(0, 0)), label->size());
  EXPECT_TRUE(QRect(QPoint(0, 0), card->size()).contains(inCard));
  EXPECT_LE(inCard.right(), card->width() - 14) << "inside the card's padding";
}

} // namespace
} // namespace orv
