/*
 * Checks the look and behaviour of the account screens' building blocks by asking them for their
 * geometry, reading pixels from an off-screen image and sending them mouse clicks. Tests that
 * create widgets call accountViewsApp() first, because Qt needs the application object before any
 * widget. Where a widget asks for an executor or a clock, a ManualClock local to the test is
 * passed, declared before the widget so that it outlives it.
 */
#include "app/account/views/AuthInputField.h"
#include "app/account/views/AuthPrimaryPillButton.h"
#include "app/account/views/AuthSocialButton.h"
#include "app/account/views/DigitFieldContainer.h"
#include "app/account/views/OrvindleAppMark.h"
#include "app/account/views/OrvindleWaveBars.h"
#include "app/account/views/PrimaryButton.h"
#include "app/account/views/SplitAuthShellView.h"
#include "app/account/views/VerificationCodeInput.h"
#include "app/account/views/tests/AccountViewsTestApp.h"
#include "base/ManualClock.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Leaves out the window background, so pixels the widget does not paint keep the colour `under`.
// With the transparent default a test can tell unpainted areas by their alpha.
QImage render(QWidget& w, QColor under = Qt::transparent) {
  QImage image(w.size(), QImage::Format_ARGB32);
  image.fill(under);
  w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

} // namespace

// The mark is three bars and two gaps wide: 3 * 4 + 2 * 2.5 = 17 at size 30, and 3 * 90 + 2 * 31 =
// 332 at 737.
TEST(OrvindleWaveBars, MinimumsAtSmallSizesMasterProportionsAtFull) {
  EXPECT_DOUBLE_EQ(OrvindleWaveBars::barWidth(30), 4);
  EXPECT_DOUBLE_EQ(OrvindleWaveBars::gap(30), 2.5);
  EXPECT_DOUBLE_EQ(OrvindleWaveBars::markWidth(30), 17);
  EXPECT_DOUBLE_EQ(OrvindleWaveBars::barWidth(737), 90);
  EXPECT_DOUBLE_EQ(OrvindleWaveBars::gap(737), 31);
  EXPECT_DOUBLE_EQ(OrvindleWaveBars::shortBarHeight(737), 531);
  EXPECT_DOUBLE_EQ(OrvindleWaveBars::markWidth(737), 332);
}

TEST(OrvindleAppMark, WithoutAnIconDrawsAccentBarsOnABlackSquare) {
  test::accountViewsApp();
  OrvindleAppMark mark(100);
  mark.resize(100, 100);
  QImage image = render(mark);
  QColor centre = image.pixelColor(50, 50); // the tall middle bar
  QColor corner = image.pixelColor(20, 10); // the square, away from the bars
  EXPECT_GT(centre.greenF(), 0.9);
  // White would pass the green check as well; low blue is what tells the accent colour from it.
  EXPECT_LT(centre.blueF(), 0.5);
  EXPECT_EQ(corner, QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0); // the rounded corner stays clear
}

TEST(SplitAuthShellView, PlacesTheFormInTheRightPanelColumn) {
  test::accountViewsApp();
  auto* form = new QWidget;
  form->setMinimumHeight(200);
  SplitAuthShellView shell(form);
  // The width splits into 24 margin + 552 left panel + 648 right panel + 24 margin = 1248. The
  // form gets the right panel less 40 on each side: 648 - 80 = 568.
  shell.resize(1248, 848);
  shell.show();
  QApplication::processEvents();
  EXPECT_EQ(form->width(), 568);
  // Centred in the 648-wide right panel that starts at 24 + 552.
  EXPECT_EQ(form->x(), 24 + 552 + 40);
  QImage image = render(shell);
  EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::black)); // the window margin
  // The accent bars sit in the centre of the left panel.
  QColor bars = image.pixelColor(24 + 276, 24 + 400);
  EXPECT_GT(bars.greenF(), 0.9);

  // Twice the 24 margin uses up all 48 pixels, so the card width must come out as exactly 0 and
  // drawing must still work, leaving just the black ground.
  shell.resize(48, 48);
  EXPECT_EQ(shell.metrics().cardWidth, 0);
  EXPECT_EQ(render(shell).pixelColor(24, 24), QColor(Qt::black));
}

TEST(VerificationCodeInput, TheRowIsSixBoxesOf48By56With8Between) {
  test::accountViewsApp();
  ManualClock clock;
  // The test plays the owner: the bindings capture these two variables by reference, so they are
  // declared before the input.
  std::vector<QString> digits(6);
  std::optional<int> focused;
  VerificationCodeInput input({[&] { return digits; }, [&](auto v) { digits = v; }},
                              {[&] { return focused; }, [&](auto v) { focused = v; }}, clock);
  input.adjustSize();
  input.show();
  QApplication::processEvents();
  EXPECT_EQ(input.width(), 328);
  // Five boxes with their gaps precede the last one: 5 * (48 + 8) = 280.
  EXPECT_EQ(input.box(5)->geometry(), QRect(280, 0, 48, 56));
}

TEST(AuthInputField, FocusTurnsTheOutlineAccentAndKeepsTheHeight) {
  test::accountViewsApp();
  QWidget window;
  auto* field = new AuthInputField("Email", "", false, &window);
  auto* other = new AuthInputField("Other", "", true, &window);
  field->setGeometry(0, 0, 300, field->sizeHint().height());
  other->setGeometry(0, 100, 300, other->sizeHint().height());
  window.show();
  // Qt gives keyboard focus to a widget only in the active window, so the focus checks below
  // depend on this.
  QApplication::setActiveWindow(&window);
  EXPECT_EQ(other->lineEdit()->echoMode(), QLineEdit::Password);
  QRectF box = field->boxRect();
  // Samples the middle of the box's top edge, where the outline runs and no rounded corner
  // interferes. The black ground gives a see-through outline a definite colour.
  auto edge = [&] {
    return render(*field, Qt::black).pixelColor(int(box.center().x()), int(box.top()));
  };
  // Focus is first put on the other field, so that the idle colour does not depend on which field
  // got focus when the window opened.
  other->lineEdit()->setFocus();
  QApplication::processEvents();
  QColor idle = edge();
  field->lineEdit()->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(field->isFocused());
  QColor lit = edge();
  EXPECT_LT(std::abs(idle.greenF() - idle.blueF()), 0.02) << "a grey outline";
  EXPECT_GT(lit.greenF(), lit.blueF() + 0.3) << "the accent outline";
  other->lineEdit()->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->boxRect().height(), 44);
}

TEST(AuthButtons, ClickDisabledAndLoadingTable) {
  test::accountViewsApp();
  ManualClock clock;
  // Loading blocks the click but does not dim the button; disabled blocks and dims it. The reason
  // appears for a button that is disabled and not loading, so the last row, with both set, is
  // dimmed but shows none.
  struct Row {
    bool loading, disabled;
    bool clicks;
    double primaryOpacity, socialOpacity;
    bool reasonShown;
  } rows[] = {
      {false, false, true, 1.0, 1.0, false},
      {true, false, false, 1.0, 1.0, false},
      {false, true, false, 0.6, 0.45, true},
      {true, true, false, 0.6, 0.45, false},
  };
  for (const auto& r : rows) {
    int actions = 0;
    AuthPrimaryPillButton pill(
        "Sign In", true, r.loading, r.disabled, QString("Enter your email to continue"),
        [&] { ++actions; }, nullptr, clock);
    // The height is asked for the very width the widget is given, since it depends on the width.
    // The pill need not fill the widget, hence the click at the centre of pillRect().
    pill.resize(pill.sizeHint().width() + 40, pill.heightForWidth(pill.sizeHint().width() + 40));
    QPoint inPill = pill.pillRect().center().toPoint();
    QTest::mouseClick(&pill, Qt::LeftButton, {}, inPill);
    EXPECT_EQ(actions, r.clicks ? 1 : 0) << r.loading << r.disabled;
    EXPECT_EQ(pill.showsReason(), r.reasonShown);
    EXPECT_EQ(pill.reasonAccessibleLabel(),
              r.reasonShown ? "Sign In is not available yet. Enter your email to continue" : "");
    EXPECT_EQ(pill.focusPolicy(), Qt::NoFocus);

    PrimaryButton primary(
        "Continue", [&] { ++actions; }, r.loading, r.disabled, 200, true, false, nullptr, clock);
    // The three buttons share one counter, so it goes back to zero before each further click.
    actions = 0;
    QTest::mouseClick(&primary, Qt::LeftButton, {}, QPoint(100, 22));
    EXPECT_EQ(actions, r.clicks ? 1 : 0);
    EXPECT_DOUBLE_EQ(primary.drawnOpacity(), r.primaryOpacity);

    AuthSocialButton social(
        "Continue with Google", AuthSocialButton::Icon::google, r.loading, r.disabled,
        [&] { ++actions; }, nullptr, clock);
    social.resize(300, 44);
    actions = 0;
    QTest::mouseClick(&social, Qt::LeftButton, {}, QPoint(150, 22));
    EXPECT_EQ(actions, r.clicks ? 1 : 0);
    EXPECT_DOUBLE_EQ(social.drawnOpacity(), r.socialOpacity);
  }
}

TEST(AuthButtons, WidthsFollowTheirRules) {
  test::accountViewsApp();
  ManualClock clock;
  AuthPrimaryPillButton pill("Sign In", true, false, false, std::nullopt, {}, nullptr, clock);
  // Measured with the label and arrow, as the reference for the check without the arrow; loading
  // is switched off again before that comparison.
  double idle = pill.pillWidth();
  pill.setIsLoading(true);
  EXPECT_DOUBLE_EQ(pill.pillWidth(), ProgressSpinner::size + 44); // the spinner plus padding
  pill.setIsLoading(false);
  pill.setShowsArrow(false);
  EXPECT_LT(pill.pillWidth(), idle);

  // Declared before `fixed`, which becomes its child further down: locals are destroyed in reverse
  // order, so the button leaves its parent before the parent deletes its remaining children.
  QWidget container;
  // The label of 200 letters needs far more than 240 pixels, so the width must come from the limit
  // and not from the text. Equal minimum and maximum keep a layout from changing it.
  PrimaryButton fixed(QString(200, 'W'), {}, false, false, 240, true, false, nullptr, clock);
  EXPECT_EQ(fixed.sizeHint().width(), 240);
  EXPECT_EQ(fixed.maximumWidth(), 240);
  EXPECT_EQ(fixed.minimumWidth(), 240);
  EXPECT_EQ(fixed.height(), 44);
  container.resize(700, 44);
  fixed.setParent(&container);
  fixed.setFullWidth(true);
  fixed.setGeometry(0, 0, 700, 44);
  EXPECT_EQ(fixed.width(), 700); // maxWidth has no effect
}
