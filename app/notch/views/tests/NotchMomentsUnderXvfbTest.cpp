// The moment panel on a private X server: still pictures of every card, clicks through the
// streak card and around the others, and the teach card's editor taking the keyboard and
// handing it back when the card closes.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/dictation/testing/DictationTestSupport.h"
#include "app/notch/NotchMomentController.h"
#include "app/notch/views/NotchMomentContainer.h"
#include "app/notch/views/NotchMomentPanel.h"
#include "app/notch/views/NotchMomentView.h"
#include "app/notch/views/NotchMomentWindow.h"
#include "app/notch/views/TeachVoiceContent.h"
#include "app/styles/PersonalStyleStore.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "base/tests/PictureFolder.h"
#include "platform/screens/X11Screens.h"

#include <QPlainTextEdit>

// Xlib last: its macros clash with Qt.
#include "app/testkit/XWindowBehind.h"
#include <X11/keysym.h>

namespace orv {
namespace {

bool momentsWait(const std::function<bool()>& done, int ms = 3000) {
  return testing::XvfbSession::waitFor(done, ms);
}

class NotchMomentsUnderXvfb : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing::XvfbSession::ensure();
    QApplication::setFont(QFont("DejaVu Sans"));
  }

  void SetUp() override {
    ASSERT_NE(x_, nullptr);
    screens_ = std::make_unique<X11Screens>();
    moments_ = std::make_unique<NotchMomentController>(NotchMomentController::Environment{
        *screens_, clock_, clock_, notifications_, *settings_, clock_, importer_,
        NotchMomentWindow::factory(clock_, clock_, [this] { return pasteboard_; }),
        [] { return false; }, [] { return false; }});
  }
  void TearDown() override {
    moments_.reset();
    clock_.runPending();
  }

  NotchMomentWindow* window() { return static_cast<NotchMomentWindow*>(moments_->panel().get()); }
  Window panelWindow() { return Window(window()->panel()->winId()); }
  void open(const NotchMoment& moment) {
    moments_->show(moment, std::nullopt);
    clock_.runPending();
    clock_.advanceSeconds(1.5);
    ASSERT_TRUE(momentsWait([this] { return behind_.isViewable(panelWindow()); }));
    momentsWait([] { return false; }, 100);
  }
  void typeKey(KeySym sym) {
    const KeyCode code = XKeysymToKeycode(x_, sym);
    XTestFakeKeyEvent(x_, code, True, 0);
    XTestFakeKeyEvent(x_, code, False, 0);
    XFlush(x_);
  }
  // The panel's left edge on the 1920-wide screen.
  static constexpr int left = 960 - 250;

  ManualClock clock_;
  NotificationCenter notifications_{clock_};
  std::unique_ptr<SettingsStore> settings_ = test::freshSettings();
  PersonalStyleStore styles_{test::tempFolder("styles"), *settings_, clock_};
  std::shared_ptr<VoiceSampleImporter> importer_ = std::make_shared<VoiceSampleImporter>(
      VoiceSampleImporter::Environment{&styles_, {}, &clock_});
  std::optional<std::string> pasteboard_;
  std::unique_ptr<X11Screens> screens_;
  std::unique_ptr<NotchMomentController> moments_;
  testing::XWindowBehind behind_{0x556677};
  Display* x_ = behind_.display();
};

TEST_F(NotchMomentsUnderXvfb, StillPicturesOfEveryCard) {
  const auto folder = orv::testing::pictureFolder("notch-snapshots");
  std::filesystem::create_directories(folder);
  auto shoot = [&](const std::string& name) {
    window()->view()->refresh();
    const QImage image = window()->view()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    image.save(QString::fromStdString((folder / ("moment-" + name + ".png")).string()));
    // The card is drawn black at the top centre; the panel's corners stay clear.
    EXPECT_EQ(qAlpha(image.pixel(2, image.height() - 2)), 0) << name;
    EXPECT_EQ(image.pixel(image.width() / 2, 40), qRgb(0, 0, 0)) << name;
  };
  for (int days : {2, 7}) {
    for (double t : {0.4, 1.0, 2.5}) {
      moments_->show(NotchMoment::streak(days), std::nullopt);
      clock_.runPending();
      clock_.advanceSeconds(t);
      shoot("streak-" + std::to_string(days) + "-" + std::to_string(int(t * 10)));
    }
  }
  open(NotchMoment::notYou());
  shoot("notyou");
  moments_->showTeach();
  clock_.runPending();
  clock_.advanceSeconds(1.5);
  auto& model = moments_->model();
  shoot("teach-idle");
  model.isDropTargeted = true;
  model.publish();
  shoot("teach-targeted");
  model.isDropTargeted = false;
  model.teachText = "Too short.";
  model.droppedName = "note.txt";
  model.teachState = NotchMomentModel::TeachState::failed(
      VoiceSampleImporter::message(VoiceSampleImporter::Failure::tooShort));
  model.publish();
  shoot("teach-failed");
  model.teachState = {NotchMomentModel::TeachState::Kind::reading};
  model.publish();
  clock_.advanceSeconds(0.5);
  shoot("teach-reading");
  model.teachState = {
      NotchMomentModel::TeachState::Kind::done,
      {1, "Short sentences, warm, gets to the point; signs off with a first name.", false}};
  model.publish();
  clock_.advanceSeconds(1);
  shoot("teach-done");
}

TEST_F(NotchMomentsUnderXvfb, ClicksPassThroughTheStreakCardAndAroundTheOthers) {
  open(NotchMoment::streak(3));
  behind_.click(960, 40); // on the card
  EXPECT_TRUE(behind_.got(ButtonPress));
  EXPECT_EQ(behind_.focus(), behind_.window());
  open(NotchMoment::notYou());
  behind_.click(left + 10, 200); // in the panel, outside the card
  EXPECT_TRUE(behind_.got(ButtonPress));
  behind_.click(960, 60); // on the card
  EXPECT_FALSE(behind_.got(ButtonPress, 300));
  EXPECT_EQ(behind_.focus(), behind_.window()) << "the not-you card never takes the focus";
}

TEST_F(NotchMomentsUnderXvfb, TheTeachEditorTakesTheKeyboardAndGivesItBack) {
  moments_->showTeach();
  clock_.runPending();
  clock_.advanceSeconds(1.5);
  ASSERT_TRUE(momentsWait([this] { return behind_.isViewable(panelWindow()); }));
  QPlainTextEdit* editor = window()->view()->teach()->editor();
  const bool focused =
      momentsWait([&] { return editor->hasFocus() && editor->window()->isActiveWindow(); });
  ASSERT_TRUE(focused) << editor->hasFocus() << editor->window()->isActiveWindow()
                       << (behind_.focus() == panelWindow()) << editor->isVisible()
                       << window()->panel()->allowsKey();
  typeKey(XK_h);
  typeKey(XK_i);
  EXPECT_TRUE(momentsWait([&] { return moments_->model().teachText == "hi"; }));
  typeKey(XK_Escape);
  ASSERT_TRUE(momentsWait([&] { return !moments_->model().isOpen; }));
  clock_.advanceSeconds(0.5);
  ASSERT_TRUE(momentsWait([this] { return !behind_.isViewable(panelWindow()); }));
  EXPECT_TRUE(momentsWait([this] { return behind_.focus() == behind_.window(); }));
  typeKey(XK_a);
  EXPECT_TRUE(behind_.got(KeyPress));
}

} // namespace
} // namespace orv
