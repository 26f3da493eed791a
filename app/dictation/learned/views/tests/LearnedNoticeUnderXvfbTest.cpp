// The learned-word notice's window classes on a private X server: the container lets clicks
// outside its interactive rectangle through to the window behind, and showing the panel never
// takes the input focus.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/dictation/learned/views/CorrectionLearnedNoticeController.h"
#include "app/dictation/learned/views/LearnedContainerView.h"
#include "app/dictation/learned/views/LearnedHostingView.h"
#include "app/dictation/learned/views/LearnedPanel.h"

#include <QPushButton>

#include "app/testkit/XWindowBehind.h" // Xlib after Qt

namespace orv {
namespace {

class LearnedNoticeUnderXvfb : public ::testing::Test {
protected:
  static void SetUpTestSuite() { testing::XvfbSession::ensure(); }

  void SetUp() override {
    panel_ = std::make_unique<LearnedPanel>();
    panel_->setScreenFrame({600, 400, 300, 120}); // Qt y 560 on the 1080 screen
    container_ = new LearnedContainerView(panel_.get());
    container_->setGeometry(0, 0, 300, 120);
    auto* button = new QPushButton("Undo");
    QObject::connect(button, &QPushButton::clicked, [this] { ++presses_; });
    hosting_ = new LearnedHostingView(button, container_);
    hosting_->setGeometry(container_->rect());
    panel_->showWithoutActivating();
    ASSERT_TRUE(testing::XvfbSession::waitFor(
        [this] { return behind_.isViewable(Window(panel_->winId())); }));
    testing::XvfbSession::waitFor([] { return false; }, 100);
  }

  void click(int x, int y) { behind_.click(600 + x, 560 + y); } // panel's Qt coordinates

  testing::XWindowBehind behind_;
  std::unique_ptr<LearnedPanel> panel_;
  LearnedContainerView* container_ = nullptr;
  LearnedHostingView* hosting_ = nullptr;
  int presses_ = 0;
};

TEST_F(LearnedNoticeUnderXvfb, OnlyTheInteractiveRectTakesClicks) {
  EXPECT_EQ(container_->interactiveRect(), ScreenRect{}); // all zero when made
  click(150, 60);
  EXPECT_TRUE(behind_.got(ButtonPress));
  EXPECT_EQ(presses_, 0);

  container_->setInteractiveRect({20, 20, 100, 40}); // bottom-up: Qt (20, 60) to (120, 100)
  testing::XvfbSession::waitFor([] { return false; }, 100);
  click(70, 80);
  EXPECT_TRUE(testing::XvfbSession::waitFor([this] { return presses_ == 1; }));
  EXPECT_FALSE(behind_.got(ButtonPress));
  click(121, 80); // one unit outside
  EXPECT_TRUE(behind_.got(ButtonPress));
  click(70, 59);
  EXPECT_TRUE(behind_.got(ButtonPress));
  EXPECT_EQ(presses_, 1);
}

TEST_F(LearnedNoticeUnderXvfb, ShowingThePanelLeavesTheFocusWhereItWas) {
  EXPECT_EQ(behind_.focus(), behind_.window());
  panel_->hide();
  panel_->showWithoutActivating();
  testing::XvfbSession::waitFor([this] { return behind_.isViewable(Window(panel_->winId())); });
  testing::XvfbSession::waitFor([] { return false; }, 100);
  EXPECT_EQ(behind_.focus(), behind_.window());
  EXPECT_TRUE(panel_->windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

TEST_F(LearnedNoticeUnderXvfb, TheControllerShowsNothingUntilANoticeIsPresented) {
  auto& notice = CorrectionLearnedNoticeController::shared();
  EXPECT_FALSE(notice.panel);
  EXPECT_FALSE(notice.isShowing());
  EXPECT_FALSE(notice.model.copy.get());
  EXPECT_FALSE(notice.dismissWork);
  EXPECT_FALSE(notice.undo);
}

} // namespace
} // namespace orv
