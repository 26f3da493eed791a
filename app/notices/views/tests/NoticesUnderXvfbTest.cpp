// The notice windows on a private X server split into two monitors side by side: the nudge and
// the gate notice sit at the bottom centre of the monitor under the pointer and let clicks in
// their transparent margin through to the window below, go after their stay, and the
// verification card takes typed digits. Where the window manager names the active window, they
// go to its monitor instead.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/account/BackendMailWords.h"
#include "app/account/views/DigitFieldContainer.h"
#include "app/notch/views/NotchMomentPanel.h"
#include "app/notch/views/NotchPanel.h"
#include "app/notices/DictationGateNoticeController.h"
#include "app/notices/MilestoneCelebrationController.h"
#include "app/notices/PillNudgeController.h"
#include "app/notices/PillPromptController.h"
#include "app/notices/views/MilestoneCelebrationView.h"
#include "app/notices/views/MilestonePanel.h"
#include "app/notices/views/NoticeCardWindow.h"
#include "app/notices/views/PillPromptView.h"
#include "app/notices/views/PromptCardWindow.h"
#include "app/testkit/AccessibleNamed.h"
#include "app/testkit/WindowCapture.h"
#include "app/testkit/XWindowBehind.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "platform/screens/X11Screens.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace orv {
namespace {

bool noticesWaitFor(const std::function<bool()>& done, int ms = 3000) {
  return testing::XvfbSession::waitFor(done, ms);
}

// Saves the whole screen as a PNG when ORV_NOTICES_SCREENSHOTS names a folder (for looking at
// the cards by hand).
void noticesScreenshot(const char* name) {
  const char* folder = std::getenv("ORV_NOTICES_SCREENSHOTS");
  if (!folder || !*folder)
    return;
  Display* x = XOpenDisplay(nullptr);
  testing::WindowCapture root(DefaultRootWindow(x));
  XCloseDisplay(x);
  int width = 0, height = 0;
  auto pixels = root.pixels(width, height);
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < width; ++i)
      image.setPixel(i, y, pixels[size_t(y * width + i)]);
  image.save(QString(folder) + "/" + name + ".png");
}

class NoticesUnderXvfb : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing::XvfbSession::beforeApplication([] {
      // One 1920 x 1080 screen shown as two monitors of 960 x 1080.
      EXPECT_EQ(std::system("xrandr --setmonitor left 960/254x1080/286+0+0 screen"
                            " >/dev/null 2>&1 && "
                            "xrandr --setmonitor right 960/254x1080/286+960+0 none"
                            " >/dev/null 2>&1"),
                0)
          << "xrandr (x11-xserver-utils) is needed";
    });
    testing::XvfbSession::ensure();
  }

  void SetUp() override {
    ASSERT_NE(behind_.display(), nullptr);
    screens_ = std::make_unique<X11Screens>();
    ASSERT_EQ(screens_->screens().size(), 2u) << "two monitors";
  }

  // The pointer, in X's top-down coordinates.
  void movePointer(int x, int y) {
    XTestFakeMotionEvent(behind_.display(), -1, x, y, 0);
    XSync(behind_.display(), False);
    noticesWaitFor([&] { return screens_->pointerLocation().x == x; }, 1000);
  }
  // Runs the fade timers for `seconds` of the manual clock.
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 0.05) {
      clock_.advanceSeconds(0.05);
      noticesWaitFor([] { return false; }, 20);
    }
  }
  NoticePresenter::Environment presenter(NoticePresenter::PanelFactory factory) {
    return {&clock_, screens_.get(), [] { return false; }, std::move(factory)};
  }
  bool viewable(QWidget* w) { return behind_.isViewable(Window(w->winId())); }

  testing::XWindowBehind behind_{0xF2F2F2}; // a light desktop
  ManualClock clock_;
  std::unique_ptr<X11Screens> screens_;
};

} // namespace

TEST_F(NoticesUnderXvfb, NudgeSitsUnderThePointerLetsTheMarginThroughAndGoesAfterEightSeconds) {
  PillNudgeController nudges({presenter({}), {}});
  nudges.configure(
      {presenter(NoticeCardWindow::nudgeFactory(nudges, clock_, [] { return false; })), {}});
  movePointer(1500, 300); // on the right monitor
  nudges.show({PillNudgeKind::tryDoubleTap, Sticker::bolt, "bolt.fill", "Try a double tap",
               "Tap Fn twice to keep talking hands-free.", "Got it", PillNudgeAction::dismiss()});
  auto* window = static_cast<NoticeCardWindow*>(nudges.presenter().panel().get());
  ASSERT_TRUE(noticesWaitFor([&] { return viewable(window->panel()); }));
  run(0.3);
  const QRect frame = window->panel()->geometry();
  EXPECT_EQ(frame, QRect(960 + 480 - 220, 1080 - 63 - 124, 440, 124));
  noticesScreenshot("nudge");

  // The 20-point margin beside the card reaches the window below; the card does not.
  behind_.click(frame.x() + 5, frame.y() + 60);
  EXPECT_TRUE(behind_.got(ButtonPress, 1000));
  behind_.click(frame.x() + 60, frame.y() + 60);
  EXPECT_FALSE(behind_.got(ButtonPress, 500));

  run(7.5);
  EXPECT_TRUE(viewable(window->panel()));
  run(1.0);
  clock_.runPending();
  EXPECT_TRUE(noticesWaitFor([&] { return !viewable(window->panel()); }));
  EXPECT_FALSE(nudges.model().nudge());
}

TEST_F(NoticesUnderXvfb, GateNoticeGoesAfterFourSecondsAndItsButtonActsOnTheFirstClick) {
  int activations = 0;
  DictationGateNoticeController notice({presenter({}), [] {}, [&] { ++activations; }});
  notice.configure({presenter(NoticeCardWindow::gateFactory(notice, clock_, [] { return false; })),
                    [] {}, [&] { ++activations; }});
  movePointer(200, 200); // on the left monitor
  notice.show(DictationGate::signedOut);
  auto* window = static_cast<NoticeCardWindow*>(notice.presenter().panel().get());
  ASSERT_TRUE(noticesWaitFor([&] { return viewable(window->panel()); }));
  run(0.3);
  // The card's bottom 83 above the screen's, clear of the take's pill below it.
  EXPECT_EQ(window->panel()->geometry(), QRect(480 - 220, 1080 - 63 - 124, 440, 124));
  noticesScreenshot("gate-notice");
  run(3.5);
  EXPECT_TRUE(viewable(window->panel()));
  run(0.6);
  clock_.runPending();
  EXPECT_TRUE(noticesWaitFor([&] { return !viewable(window->panel()); }));

  notice.show(DictationGate::setupIncomplete);
  ASSERT_TRUE(noticesWaitFor([&] { return viewable(window->panel()); }));
  run(0.5);
  const QRectF button = window->view()->buttonRect();
  const QPoint at = window->panel()->mapToGlobal(button.center().toPoint());
  behind_.click(at.x(), at.y());
  EXPECT_TRUE(noticesWaitFor([&] { return activations == 1; }));
}

// The long notices say all they hold: a take's note that could not be saved (a second title
// line), and a take that may not have been pasted (a long reason). The card grows upwards, its
// bottom where a short notice's is.
TEST_F(NoticesUnderXvfb, ALongNoticeIsWholeAndGrowsUpwards) {
  struct LongNotice {
    const char* picture;
    DictationGateNoticeCopy copy;
  };
  const LongNotice notices[] = {
      {"gate-notice-long",
       DictationGateNoticeCopy::noteWaits(
           "Your dictation could not be saved to Notes",
           "The text was still delivered. It is kept on this computer and saved to Notes when the "
           "server answers again. Could not connect to the server.")},
      {"gate-notice-may-not-have-pasted", DictationGateNoticeCopy::mayNotHavePasted()},
  };
  for (const LongNotice& shown : notices) {
    SCOPED_TRACE(shown.picture);
    DictationGateNoticeController notice({presenter({}), [] {}, [] {}});
    notice.configure(
        {presenter(NoticeCardWindow::gateFactory(notice, clock_, [] { return false; })), [] {},
         [] {}});
    movePointer(200, 200);
    notice.showNotice(shown.copy);
    auto* window = static_cast<NoticeCardWindow*>(notice.presenter().panel().get());
    ASSERT_TRUE(noticesWaitFor([&] { return viewable(window->panel()); }));
    run(0.3);
    EXPECT_TRUE(window->view()->titleFits());
    EXPECT_TRUE(window->view()->detailFits());
    const QRect frame = window->panel()->geometry();
    EXPECT_GT(frame.height(), 124);
    EXPECT_EQ(frame.bottom(), 1080 - 63 - 1);
    EXPECT_EQ(window->view()->height(), frame.height());
    noticesScreenshot(shown.picture);
  }
}

// The notice of a take that may not have been pasted has Paste left of Copy; a click on either
// runs its own action only, and the window behind keeps the keyboard focus, so that a paste
// goes where the user types.
TEST_F(NoticesUnderXvfb, ThePasteAndCopyOfATakeThatMayNotHaveBeenPastedEachRunTheirOwn) {
  DictationGateNoticeController notice({presenter({}), [] {}, [] {}});
  notice.configure({presenter(NoticeCardWindow::gateFactory(notice, clock_, [] { return false; })),
                    [] {}, [] {}});
  movePointer(200, 200);
  const Window focused = behind_.focus();
  for (const bool paste : {true, false}) {
    SCOPED_TRACE(paste ? "Paste" : "Copy");
    int copies = 0, pastes = 0;
    notice.showNotice(
        DictationGateNoticeCopy::mayNotHavePasted(), [&] { ++copies; }, [&] { ++pastes; });
    auto* window = static_cast<NoticeCardWindow*>(notice.presenter().panel().get());
    ASSERT_TRUE(noticesWaitFor([&] { return viewable(window->panel()); }));
    run(0.5);
    const QRectF other = window->view()->otherButtonRect();
    ASSERT_FALSE(other.isEmpty());
    EXPECT_LT(other.right(), window->view()->buttonRect().left());
    if (paste)
      noticesScreenshot("gate-notice-paste-and-copy");
    const QRectF button = paste ? other : window->view()->buttonRect();
    const QPoint at = window->panel()->mapToGlobal(button.center().toPoint());
    behind_.click(at.x(), at.y());
    EXPECT_TRUE(noticesWaitFor([&] { return pastes + copies == 1; }));
    EXPECT_EQ(pastes, paste ? 1 : 0);
    EXPECT_EQ(behind_.focus(), focused) << "the notice took the keyboard focus";
    run(0.6);
    clock_.runPending();
    ASSERT_TRUE(noticesWaitFor([&] { return !viewable(window->panel()); }));
  }
}

TEST_F(NoticesUnderXvfb, VerificationCardTakesTypedDigits) {
  const auto dir = testing::XvfbSession::home() / "prompt-settings.json";
  SettingsStore settings(dir);
  std::vector<std::string> codes;
  PillPromptController::Environment env;
  env.main = &clock_;
  env.clock = &clock_;
  env.screens = screens_.get();
  env.settings = &settings;
  env.reduceMotion = [] { return false; };
  env.makePanel = PromptCardWindow::factory(clock_, clock_, [] { return false; });
  env.verifyEmail = [&](const std::string& code, PillPromptController::Reply<UserResponse>) {
    codes.push_back(code);
  };
  env.resendCode = [](PillPromptController::Reply<MessageResponse>) {};
  env.saveToken = [](const std::string&) {};
  PillPromptController prompt(env);
  movePointer(200, 200);
  prompt.show(PillPrompt{std::nullopt, false});
  auto* window = static_cast<PromptCardWindow*>(prompt.panel().get());
  ASSERT_TRUE(noticesWaitFor([&] { return viewable(window->panel()); }));
  run(0.5);
  // The left monitor is the primary one and carries the virtual notch: the card hangs below it.
  EXPECT_TRUE(prompt.model().hangsFromNotch);
  ASSERT_TRUE(noticesWaitFor([&] { return behind_.focus() == Window(window->panel()->winId()); }))
      << "the card takes the keyboard focus";

  // The six boxes by name from the application down, each an editable text.
  QAccessibleInterface* root = QAccessible::queryAccessibleInterface(qApp);
  for (int i = 1; i <= 6; ++i) {
    auto* box = testing::accessibleNamed(root, QString("Digit %1 of 6").arg(i));
    ASSERT_NE(box, nullptr) << i;
    EXPECT_EQ(box->role(), QAccessible::EditableText) << i;
  }

  Display* x = behind_.display();
  for (KeySym key : {XK_1, XK_2, XK_3, XK_4, XK_5, XK_6}) {
    const KeyCode code = XKeysymToKeycode(x, key);
    XTestFakeKeyEvent(x, code, True, 0);
    XTestFakeKeyEvent(x, code, False, 0);
    XFlush(x);
    noticesWaitFor([] { return false; }, 60);
    clock_.runPending();
  }
  ASSERT_TRUE(noticesWaitFor([&] {
    clock_.runPending();
    return prompt.model().code() == "123456";
  })) << prompt.model().code();
  EXPECT_TRUE(window->view()->verifyButton()->isEnabled());
  noticesScreenshot("verification-card");

  // Every detail line, with mail and without (the code in the log of the server on this
  // computer, or with another server's operator), shows whole in its two lines; both resend
  // lines fit the action row.
  const double now = prompt.now();
  for (const std::string& place :
       {std::string(),
        std::string("your code is in ~/.local/state/Orvindle/Logs/orvindle-server.log"),
        BackendMailWords::codePlace("https://notes.example.org:8443/api")})
    for (const PillPrompt& shown : {PillPrompt{now + 7 * 86400, false}, PillPrompt{now, false},
                                    PillPrompt{std::nullopt, false}, PillPrompt{now - 5, true}}) {
      const std::string line = PillPromptController::detailLine(shown, now, place);
      EXPECT_TRUE(PillPromptView::detailFits(line)) << line;
    }
  for (const std::string& place : {std::string(), std::string("x")})
    EXPECT_TRUE(window->view()->messageFits(PillPromptController::resentLine(place)));
  prompt.model().codePlace = BackendMailWords::codePlace("https://notes.example.org:8443/api");
  prompt.model().successMessage = PillPromptController::resentLine("x");
  prompt.model().changed.notify();
  run(0.3);
  noticesScreenshot("verification-card-no-mail");
  const KeyCode enter = XKeysymToKeycode(x, XK_Return);
  XTestFakeKeyEvent(x, enter, True, 0);
  XTestFakeKeyEvent(x, enter, False, 0);
  XFlush(x);
  EXPECT_TRUE(noticesWaitFor([&] { return codes == std::vector<std::string>{"123456"}; }));
}

TEST_F(NoticesUnderXvfb, TheCelebrationLetsEveryClickThroughAndGoesAfterItsStay) {
  SettingsStore settings(testing::XvfbSession::home() / "milestone-settings.json");
  MilestoneCelebrationController::Environment environment;
  environment.settings = &settings;
  environment.clock = &clock_;
  environment.main = &clock_;
  MilestoneCelebrationController controller(environment);
  MilestonePanel::attach(controller, clock_, [] { return false; });

  const Screen right = screens_->screens()[1];
  const PanelAnchor anchor{right.visibleFrame.x + 480, right.visibleFrame.y + 200,
                           right.visibleFrame};
  controller.celebrate(RecordingMilestone::three, anchor);
  QWidget* panel = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == "Orvindle recording milestone")
      panel = w;
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(noticesWaitFor([&] { return viewable(panel); }));
  run(0.6);
  noticesScreenshot("milestone");
  if (const char* folder = std::getenv("ORV_NOTICES_SCREENSHOTS"); folder && *folder) {
    // The card alone at a few moments of its animation, on a light backdrop.
    for (double p : {0.05, 0.2, 0.4, 0.7, 0.95}) {
      QImage image(328, 118, QImage::Format_ARGB32);
      image.fill(QColor(0xF2, 0xF2, 0xF2));
      QPainter painter(&image);
      auto* view = panel->findChild<MilestoneCelebrationView*>();
      view->paintAt(painter, p, false);
      painter.end();
      image.save(QString(folder) + "/milestone-" + QString::number(int(p * 100)) + ".png");
    }
  }
  const QRect frame = panel->geometry();
  EXPECT_EQ(frame.size(), QSize(328, 118));

  // A click on the card itself reaches the window below.
  behind_.click(frame.center().x(), frame.center().y());
  EXPECT_TRUE(behind_.got(ButtonPress, 1000));

  run(1.9); // 2.5 s in: still there
  EXPECT_TRUE(viewable(panel));
  run(0.25);
  EXPECT_TRUE(noticesWaitFor([&] { return !viewable(panel); }));
  EXPECT_FALSE(controller.isShowing());
}

} // namespace orv

namespace orv {

// Where the window manager names the active window (_NET_ACTIVE_WINDOW, set here as one would),
// a notice goes to that window's monitor though the pointer is on the other; where it names
// none (the focus on a window X does not know) the pointer's monitor is taken.
TEST_F(NoticesUnderXvfb, ANoticeGoesToTheFocusedWindowsMonitorElseThePointers) {
  Display* x = behind_.display();
  const Window root = DefaultRootWindow(x);
  const Window field = XCreateSimpleWindow(x, root, 1200, 200, 500, 300, 0, 0, 0xFFFFFF);
  XMapWindow(x, field);
  const Atom active = XInternAtom(x, "_NET_ACTIVE_WINDOW", False);
  auto setActive = [&](Window w) {
    XChangeProperty(x, root, active, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&w), 1);
    XSync(x, False);
  };
  setActive(field);
  movePointer(200, 200); // on the left monitor, the primary one
  EXPECT_EQ(screens_->activeScreen(), screens_->screens().at(1));

  DictationGateNoticeController notice({presenter({}), [] {}, [] {}});
  notice.configure({presenter(NoticeCardWindow::gateFactory(notice, clock_, [] { return false; })),
                    [] {}, [] {}});
  notice.show(DictationGate::signedOut);
  auto* window = static_cast<NoticeCardWindow*>(notice.presenter().panel().get());
  ASSERT_TRUE(noticesWaitFor([&] { return viewable(window->panel()); }));
  EXPECT_EQ(window->panel()->geometry(), QRect(960 + 480 - 220, 1080 - 63 - 124, 440, 124));

  setActive(None);
  EXPECT_EQ(screens_->activeScreen(), screens_->screens().at(0));
  XDeleteProperty(x, root, active);
  XDestroyWindow(x, field);
  XSync(x, False);
}

} // namespace orv
