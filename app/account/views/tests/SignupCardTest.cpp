/*
 * Checks the floating sign-up card from its geometry up to its teardown. The hit test is plain
 * arithmetic on screen rectangles whose y grows upwards; the container applies the same placement
 * to a widget, where y grows downwards, using the size it reads from a shared presence. The panel
 * handles Escape, and the controller ties panel, container, presence and content together and must
 * let go of them when it is destroyed.
 */
#include "app/account/views/SignupCardContainer.h"
#include "app/account/views/SignupCardController.h"
#include "app/account/views/SignupCardHostingView.h"
#include "app/account/views/SignupCardPanel.h"
#include "app/account/views/tests/AccountViewsTestApp.h"

#include "app/account/OnboardingAccountModel.h"

#include <QKeyEvent>
#include <QLabel>
#include <gtest/gtest.h>

using namespace orv;
using Anchor = SignupCardPresence::Anchor;

// The card is centred across the bounds. A pill sits 28 points above the bottom: 200 by 100 covers
// x from 200 and y from 28 to 128. A notch touches the top: 185 by 32 starts at x 207.5 and y 368,
// so 207 and 367.9 miss. The left and bottom edges belong to the card.
TEST(SignupCardTest, OnlyTheCardTakesClicks) {
  const ScreenRect bounds{0, 0, 600, 400}; // bottom-up: the top edge is y 400
  struct Row {
    std::string name;
    SignupCardPresence::Size card;
    Anchor anchor;
    ScreenPoint point;
    bool hits;
  } rows[] = {
      {"zero size", {0, 0}, Anchor::pill, {300, 30}, false},
      {"zero size at the top", {0, 0}, Anchor::notch, {300, 399}, false},
      {"pill: its bottom edge", {200, 100}, Anchor::pill, {300, 28}, true},
      {"pill: 1 point below", {200, 100}, Anchor::pill, {300, 27}, false},
      {"pill: just inside the top", {200, 100}, Anchor::pill, {300, 127.9}, true},
      {"pill: left of it", {200, 100}, Anchor::pill, {199, 60}, false},
      {"pill: its left edge", {200, 100}, Anchor::pill, {200, 60}, true},
      {"notch: hangs from the top", {185, 32}, Anchor::notch, {300, 399}, true},
      {"notch: just below it", {185, 32}, Anchor::notch, {300, 367.9}, false},
      {"notch: beside it", {185, 32}, Anchor::notch, {207, 380}, false},
      {"width only", {100, 0}, Anchor::pill, {300, 28}, false}, // an empty rectangle
  };
  for (const auto& r : rows)
    EXPECT_EQ(SignupCardContainer::hitTest(r.point, bounds, r.card, r.anchor), r.hits) << r.name;
  auto rect = SignupCardContainer::cardRect(bounds, {200, 100}, Anchor::pill);
  ASSERT_TRUE(rect);
  EXPECT_EQ(*rect, (ScreenRect{200, 28, 200, 100}));
}

// The container holds the presence weakly and reads its size when asked, so a later change needs
// no further call.
TEST(SignupCardTest, TheContainerReadsThePresenceAndItsOwnAnchor) {
  test::accountViewsApp();
  SignupCardContainer container;
  container.resize(600, 400);
  EXPECT_EQ(container.anchor, Anchor::pill);           // not the presence's
  EXPECT_TRUE(container.cardRectInWidget().isEmpty()); // no presence: everything passes
  auto presence = std::make_shared<SignupCardPresence>();
  container.setPresence(presence);
  presence->cardSize.set({200, 100});
  // The same pill as in the hit test, turned over: 400 - 28 - 100 puts its top at 272.
  EXPECT_EQ(container.cardRectInWidget(), QRectF(200, 272, 200, 100)); // top-down
  container.setAnchor(Anchor::notch);
  EXPECT_EQ(container.cardRectInWidget(), QRectF(200, 0, 200, 100));
  // This was the last owner, so the container is back to having no card.
  presence.reset();
  EXPECT_TRUE(container.cardRectInWidget().isEmpty());
}

TEST(SignupCardTest, EscapeRunsOnCancelOnlyWhenThereIsOne) {
  test::accountViewsApp();
  SignupCardPanel panel;
  panel.show();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&panel, &escape);
  EXPECT_TRUE(escape.isAccepted()); // never passed on
  EXPECT_TRUE(panel.isVisible());
  int cancels = 0;
  panel.onCancel = [&] { ++cancels; };
  QApplication::sendEvent(&panel, &escape);
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(panel.windowType(), Qt::Tool);
  panel.setFrame(QRect(-50, -20, 300, 200)); // kept as given, off the screen's edge
  EXPECT_EQ(panel.geometry(), QRect(-50, -20, 300, 200));
}

TEST(SignupCardTest, TearingTheControllerDownReleasesEverything) {
  test::accountViewsApp();
  auto model = std::make_shared<OnboardingAccountModel>();
  int backs = 0;
  auto controller = std::make_unique<SignupCardController>(
      model, [&] { ++backs; }, nullptr);
  // A QPointer becomes null when its object is deleted, so it can show that the label went with
  // the controller.
  QPointer<QLabel> content = new QLabel("card");
  controller->present(content, QRect(0, 0, 600, 400), {200, 100}, Anchor::pill);
  EXPECT_TRUE(controller->presence->isOpen.get());
  ASSERT_TRUE(controller->hosting);
  EXPECT_EQ(controller->hosting->geometry(), QRect(200, 272, 200, 100));
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(controller->panel.get(), &escape);
  EXPECT_EQ(backs, 1);
  // Neither watcher keeps its object alive; both must be taken before the controller goes.
  std::weak_ptr<SignupCardPresence> presence = controller->presence;
  QPointer<SignupCardContainer> container = controller->container;
  controller.reset();
  EXPECT_FALSE(content);
  EXPECT_FALSE(container);
  EXPECT_TRUE(presence.expired());
  EXPECT_EQ(model.use_count(), 1); // only ever held weakly
}
