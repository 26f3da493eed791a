// The first-use card on a private desktop (Xvfb with openbox): where the card hangs and which
// part of it takes the pointer, Ctrl+V and Return typed through XTest with the CLIPBOARD set,
// the answer waiting until the test window has the focus again, and the key-up closing the card
// for good.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/dictation/testing/DictationTestSupport.h"
#include "app/notch/views/NotchMomentContainer.h"
#include "app/notch/views/NotchMomentPanel.h"
#include "app/styles/FirstUseStyleController.h"
#include "app/styles/PersonStyleStore.h"
#include "app/styles/PersonalStyleStore.h"
#include "app/styles/views/FirstUseStyleWindow.h"
#include "base/MainExecutor.h"
#include "base/ManualClock.h"
#include "platform/overlay/FocusedWindow.h"
#include "platform/paste/QtPasteboard.h"
#include "platform/screens/X11Screens.h"
#include "platform/workspace/X11Workspace.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

#include <thread>

// Xlib last: its macros clash with Qt.
#include "platform/workspace/tests/support/OpenboxDesktop.h"
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

namespace orv {
namespace {

using Desktop = testing::OpenboxDesktop;

class FirstUseStyleUnderXvfb : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (QApplication::instance())
      return; // another suite of this program made an offscreen application first
    failure_ = desktop_.start();
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char name[] = "first-use-xvfb";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    QApplication::setFont(QFont("DejaVu Sans"));
  }
  static void TearDownTestSuite() { desktop_.stop(); }

  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb")
      GTEST_SKIP() << "runs alone, on its own display";
    ASSERT_TRUE(failure_.empty()) << failure_;
    x_ = XOpenDisplay(nullptr);
    ASSERT_NE(x_, nullptr);
    MainExecutor::install(&clock_);
    workspace_ = X11Workspace::connect();
    ASSERT_TRUE(workspace_);
    screens_ = std::make_unique<X11Screens>();
    FirstUseStyleController::Environment env{
        *settings_,    clock_,          clock_,
        *screens_,     *workspace_,     pasteboard_,
        personStyles_, personalStyles_, FirstUseStyleWindow::factory()};
    env.isActive = [this] {
      const auto* window = this->window();
      return window && FocusedWindow::current() == window->panel()->winId();
    };
    env.reduceMotion = [] { return true; };
    env.ownBundleIdentifier = "org.orvindle.Test";
    controller_ = std::make_unique<FirstUseStyleController>(std::move(env));
    notes_ = desktop_.open("acme-notes", "Acme-notes", "Acme Notes");
    ASSERT_NE(notes_.window, 0u);
    ASSERT_TRUE(Desktop::activateUntil(notes_.window, [this] { return notesInFront(); }));
  }
  void TearDown() override {
    controller_.reset();
    desktop_.closeWindows();
    if (x_)
      XCloseDisplay(x_);
    MainExecutor::install(nullptr);
  }

  FirstUseStyleWindow* window() const {
    return static_cast<FirstUseStyleWindow*>(controller_ ? controller_->panel().get() : nullptr);
  }
  bool notesInFront() const {
    const auto front = workspace_->frontmostApplication();
    return front && front->processIdentifier == notes_.pid;
  }
  // Runs the main executor's work and Qt's events for up to `ms` until `done` holds.
  bool pump(const std::function<bool()>& done, int ms = 5000) {
    return Desktop::waitFor(
        [&] {
          clock_.advance(std::chrono::milliseconds(5));
          QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
          return done();
        },
        std::chrono::milliseconds(ms));
  }
  void type(KeySym key, std::vector<KeySym> modifiers = {}) {
    for (KeySym m : modifiers)
      XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, m), True, 0);
    XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, key), True, 0);
    XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, key), False, 0);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
      XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, *m), False, 0);
    XFlush(x_);
  }
  FirstUseAsk notesAsk() {
    return controller_->makeAsk({"Acme Notes", std::string("acme-notes"), std::nullopt});
  }
  std::shared_ptr<std::vector<FirstUseOutcome>> present(std::function<void()> onAnswer = {}) {
    auto outcomes = std::make_shared<std::vector<FirstUseOutcome>>();
    controller_->present(notesAsk(), workspace_->frontmostApplication(),
                         [outcomes, onAnswer](const FirstUseOutcome& outcome) {
                           outcomes->push_back(outcome);
                           if (onAnswer)
                             onAnswer();
                         });
    EXPECT_TRUE(pump([this] {
      return window() && window()->isVisible() &&
             FocusedWindow::current() == window()->panel()->winId();
    })) << "the card did not take the keyboard";
    return outcomes;
  }

  static inline Desktop desktop_;
  static inline std::string failure_;
  Display* x_ = nullptr;
  ManualClock clock_;
  std::unique_ptr<SettingsStore> settings_ = test::freshSettings();
  std::filesystem::path folder_ = test::tempFolder("first-use-xvfb");
  PersonStyleStore personStyles_{folder_, *settings_,
                                 [](const std::string&) { return std::nullopt; }, clock_};
  PersonalStyleStore personalStyles_{folder_, *settings_, clock_};
  QtPasteboard pasteboard_;
  std::shared_ptr<X11Workspace> workspace_;
  std::unique_ptr<X11Screens> screens_;
  std::unique_ptr<FirstUseStyleController> controller_;
  Desktop::Window notes_;
};

TEST_F(FirstUseStyleUnderXvfb, TheCardHangsFromTheNotchAndOnlyItTakesThePointer) {
  present();
  // The 640-point screen's virtual notch: no top panel, so 32 points high.
  const QRect frame = window()->panel()->geometry();
  EXPECT_EQ(frame, QRect(320 - 280, 0, 560, 300 + 32));
  EXPECT_EQ(window()->container()->cardSize().width, 500);
  EXPECT_EQ(window()->container()->cardSize().height, 32 + 236);
  // The pointer reaches the panel only inside the card, at its top centre: clicks anywhere else
  // go to the windows below.
  int count = 0, ordering = 0;
  XRectangle* rects =
      XShapeGetRectangles(x_, Window(window()->panel()->winId()), ShapeInput, &count, &ordering);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(rects[0].x, 30);
  EXPECT_EQ(rects[0].y, 0);
  EXPECT_EQ(rects[0].width, 500);
  EXPECT_EQ(rects[0].height, 268);
  XFree(rects);
  controller_->close();
}

TEST_F(FirstUseStyleUnderXvfb, PasteThenReturnAnswersOnceTheWindowHasTheFocusAgain) {
  bool notesHadFocus = false;
  auto outcomes = present([&] { notesHadFocus = notesInFront() && !window()->isVisible(); });
  auto& model = controller_->model();
  const std::string sample = "Hi all, the garden party moves to Sunday at noon.";
  QGuiApplication::clipboard()->setText(QString::fromStdString(sample));
  // Ctrl+Shift+V is no paste; Return in the ask stage answers nothing.
  type(XK_v, {XK_Control_L, XK_Shift_L});
  type(XK_Return);
  pump([] { return false; }, 300);
  EXPECT_TRUE(model.pastes.get().empty());
  EXPECT_TRUE(outcomes->empty());
  type(XK_v, {XK_Control_L});
  ASSERT_TRUE(pump([&] { return !model.pastes.get().empty(); }));
  EXPECT_EQ(model.pastes.get(), std::vector<std::string>{sample});
  EXPECT_EQ(model.stage.get(), FirstUseStyleModel::Stage::read);
  type(XK_Return);
  ASSERT_TRUE(pump([&] { return !outcomes->empty(); }));
  EXPECT_EQ(*outcomes, std::vector<FirstUseOutcome>{FirstUseOutcome::ofPasted({sample})});
  EXPECT_TRUE(notesHadFocus);
  EXPECT_NE(FocusedWindow::current(), window()->panel()->winId());
  pump([] { return false; }, 300);
  EXPECT_EQ(outcomes->size(), 1u);
}

TEST_F(FirstUseStyleUnderXvfb, KeyUpWithTheCardUpClosesItForGood) {
  auto outcomes = present();
  // What the take does when Fn is released: the completion goes uncalled, the card closes and
  // the focus goes back.
  controller_->dropCompletion();
  controller_->close();
  const auto back = controller_->takeReturnApp();
  ASSERT_TRUE(back);
  controller_->returnFocus(*back, nullptr);
  EXPECT_TRUE(pump([&] { return notesInFront() && !window()->isVisible(); }));
  EXPECT_TRUE(outcomes->empty());
  std::optional<std::optional<FirstUseAsk>> again;
  controller_->askIfNeeded({"Acme Notes", std::string("acme-notes"), std::nullopt}, notes_.pid,
                           [&](std::optional<FirstUseAsk> ask) { again = ask; });
  clock_.advanceSeconds(1);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, std::nullopt) << "the destination was asked about already";
}

} // namespace
} // namespace orv
