// The meeting privacy card: the body wraps and the card grows in a narrow column while the lock
// tile stays 36 × 36 at the top; the well and hairline follow the light and dark looks; the
// card is read as one element.
#include <gtest/gtest.h>

#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "app/onboarding/flow/views/testing/RecordingPaintDevice.h"
#include "app/onboarding/scenes/views/OnboardingPrivacyCard.h"
#include "app/testkit/XvfbSession.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace orv {
namespace {

// Checks the card three ways: by the geometry of live widgets, by the shapes and texts it paints
// into a recording device, and by its accessibility tree. The fixture readies the display session
// and pins the fonts once, before the first widget is made, since measured heights and line breaks
// depend on both. column() hosts a card in a layout for the geometry test, while the other two
// tests build a bare card on the stack. No widget is shared, so the tests can run in any order.
class MeetingPrivacyCard : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing::XvfbSession::ensure();
    testing::pinDejaVuFonts();
  }

  // The card alone in a column `width` wide, laid out at the height it asks for.
  static std::unique_ptr<QWidget> column(int width, OnboardingPrivacyCard*& card) {
    // The caller must keep the returned host: the layout makes the card its child, so `card`
    // dangles once the host is destroyed.
    auto host = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    card = new OnboardingPrivacyCard;
    layout->addWidget(card);
    // The stretch takes the spare part of the 600 pixels. Without it the card could be stretched
    // downwards, and its height would say nothing about wrapping.
    layout->addStretch(1);
    host->resize(width, 600);
    host->show();
    // Pending layout and show events are handled here, so callers read final sizes.
    QApplication::processEvents();
    return host;
  }
};

TEST_F(MeetingPrivacyCard, NarrowColumnWrapsTheBodyAndKeepsTheTileAtTheTop) {
  OnboardingPrivacyCard* wide = nullptr;
  OnboardingPrivacyCard* narrow = nullptr;
  auto wideHost = column(640, wide);
  auto narrowHost = column(200, narrow);
  EXPECT_EQ(wide->width(), 640) << "stretched to the full width";
  // Both cards hold the same texts, so the extra height can only come from the narrower width.
  EXPECT_GT(narrow->height(), wide->height());
  EXPECT_GT(narrow->bodyLabel()->height(), wide->bodyLabel()->height());
  for (OnboardingPrivacyCard* card : {wide, narrow}) {
    QLabel* body = card->bodyLabel();
    // The whole body is laid out: never cut off.
    EXPECT_GE(body->height(), body->heightForWidth(body->width()));
    // Mapped into the card's own coordinates, so the check holds however deeply the tile is
    // nested.
    const QRect tile(card->iconTile()->mapTo(card, QPoint(0, 0)), card->iconTile()->size());
    EXPECT_EQ(tile, QRect(12, 12, 36, 36));
    EXPECT_EQ(card->titleLabel()->mapTo(card, QPoint(0, 0)).y(), 12) << "texts start at the top";
    // Padding 12, tile 36 and gap 12 put the texts at x = 60.
    EXPECT_EQ(card->titleLabel()->mapTo(card, QPoint(0, 0)).x(), 12 + 36 + 12);
    // y = height() is the edge just below the body, so at least 12 pixels of padding must remain
    // under it.
    const int bodyBottom = body->mapTo(card, QPoint(0, body->height())).y();
    EXPECT_LE(bodyBottom, card->height() - 12);
  }
  EXPECT_EQ(wide->titleLabel()->text(), "Stays on this computer");
  EXPECT_EQ(wide->bodyLabel()->text(),
            "Meetings are heard on this computer and no audio is uploaded. "
            "The recording stays in your own folder.");
}

TEST_F(MeetingPrivacyCard, LightAndDarkLooks) {
  struct Case {
    const char* name;
    QColor window;
    QColor well;
    QColor hairline;
    QColor tile;
    QColor title;
    QColor body;
  };
  const Case cases[] = {
      {"dark", QColor(20, 20, 20), QColor::fromRgbF(0.133f, 0.133f, 0.133f),
       QColor::fromRgbF(1, 1, 1, 0.1f), QColor::fromRgbF(0.067f, 0.067f, 0.067f), Qt::white,
       QColor::fromRgbF(0.533f, 0.533f, 0.533f)},
      {"light", QColor(245, 245, 245), QColor::fromRgbF(0.918f, 0.929f, 0.906f),
       QColor::fromRgbF(0.2f, 0.239f, 0.149f, 0.1f), Qt::white,
       QColor::fromRgbF(0.071f, 0.071f, 0.071f), QColor::fromRgbF(0.4f, 0.4f, 0.4f)},
  };
  // Allows one step of 255 in each channel, alpha included, for rounding: 0.133 × 255 is 33.9,
  // which may be stored as 33 or 34.
  auto near = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
           std::abs(a.blue() - b.blue()) <= 1 && std::abs(a.alpha() - b.alpha()) <= 1;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnboardingPrivacyCard card;
    QPalette palette = card.palette();
    // Only the Window role changes between the cases, so the card has to work out its look from
    // that colour.
    palette.setColor(QPalette::Window, c.window);
    card.setPalette(palette);
    card.resize(360, 100);
    card.show();
    QApplication::processEvents();
    testing::RecordingPaintDevice device(card.width(), card.height());
    card.render(&device);
    bool well = false, hairline = false, tile = false;
    for (const auto& shape : device.shapes()) {
      // The width tells the well from smaller shapes of a like colour: at least 359 of the card's
      // 360 pixels.
      if (shape.fill.isValid() && near(shape.fill, c.well) && shape.bounds.width() >= 359)
        well = true;
      if (shape.stroke.isValid() && near(shape.stroke, c.hairline) && shape.strokeWidth == 1)
        hairline = true;
      if (shape.fill.isValid() && near(shape.fill, c.tile) && shape.bounds.width() == 36)
        tile = true;
    }
    EXPECT_TRUE(well) << "the card's well";
    EXPECT_TRUE(hairline) << "the card's hairline, 1 wide";
    EXPECT_TRUE(tile) << "the lock's tile";
    const auto* title = device.findText("Stays on this computer");
    // Stops the test here when the title was not painted, as the next line dereferences it.
    ASSERT_TRUE(title);
    EXPECT_TRUE(near(title->color, c.title));
    // The body's colour comes from its label's palette, whereas the title's is taken from the
    // painted text.
    EXPECT_TRUE(near(card.bodyLabel()->palette().color(QPalette::WindowText), c.body));
  }
}

TEST_F(MeetingPrivacyCard, ReadAsOneElement) {
  OnboardingPrivacyCard card;
  card.show();
  QAccessibleInterface* whole = QAccessible::queryAccessibleInterface(&card);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->text(QAccessible::Name),
            QString("Stays on this computer, ") + OnboardingPrivacyCard::body);
  // A std::function, because the lambda has to call itself by name. It gathers the names depth
  // first.
  std::function<QStringList(QAccessibleInterface*)> inside = [&](QAccessibleInterface* e) {
    QStringList names;
    for (int i = 0; i < e->childCount(); ++i) {
      QAccessibleInterface* child = e->child(i);
      // An invisible child is skipped together with everything below it.
      if (!child || child->state().invisible)
        continue;
      if (const QString name = child->text(QAccessible::Name); !name.isEmpty())
        names << name;
      names << inside(child);
    }
    return names;
  };
  // A single name below the card would fail this, since a screen reader could then reach the same
  // words twice.
  EXPECT_EQ(inside(whole), QStringList());
}

} // namespace
} // namespace orv
