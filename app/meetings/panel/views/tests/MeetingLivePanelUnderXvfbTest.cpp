// The live panel's window on a private X server with openbox managing it: showing it leaves the
// input focus where it was, a click on a Yes button acts at once and gives the panel the focus,
// Escape then hides it, and Copy puts the prompt on the X11 CLIPBOARD.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/MeetingPanelController.h"
#include "app/meetings/panel/views/MeetingClaudePromptRow.h"
#include "app/meetings/panel/views/MeetingLivePanel.h"
#include "app/meetings/panel/views/MeetingPanelView.h"
#include "app/meetings/panel/views/MeetingReviewCardRow.h"
#include "app/meetings/panel/views/MeetingReviewQuestionRow.h"
#include "app/meetings/panel/views/MeetingReviewSegmentControl.h"
#include "app/meetings/panel/views/MeetingReviewView.h"
#include "base/ManualClock.h"
#include "base/NotificationCenter.h"
#include "platform/paste/QtPasteboard.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/screens/ScriptedScreens.h"

#include <QPushButton>

#include "app/testkit/XWindowBehind.h" // Xlib after Qt

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Tests the panel as a real X11 window, with input sent through the X server and results read back
// through Xlib. A window manager is started before the Qt application exists, and the fixture then
// builds a fresh controller, panel and model for each test. Two kinds of time are at work: the
// panel's own transitions follow a manual clock, while answers from the X server and the window
// manager arrive in real time and are waited for. The environment declared here is handed to the
// window manager so that it finds the same display.
extern char** environ;

namespace orv {
namespace {

pid_t openboxPid = -1;

void stopOpenbox() {
  // The guard matters because kill() with -1 signals every process the user may signal. Waiting
  // afterwards reaps the child, so no zombie is left.
  if (openboxPid > 0) {
    ::kill(openboxPid, SIGTERM);
    ::waitpid(openboxPid, nullptr, 0);
  }
}

// openbox on the private display, before Qt connects to it.
void startOpenbox() {
  // Writable arrays, because the spawn call takes pointers to non-const char; the list must end in
  // null.
  char program[] = "openbox";
  char quiet[] = "--sm-disable";
  char* argv[] = {program, quiet, nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Sends the child's output to /dev/null, which keeps its messages out of the test log.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The pid is not meaningful after a failed spawn, so it goes back to -1 and the exit handler
  // does nothing.
  if (posix_spawnp(&openboxPid, program, &actions, nullptr, argv, environ) != 0)
    openboxPid = -1;
  posix_spawn_file_actions_destroy(&actions);
  std::atexit(stopOpenbox);
  Display* d = XOpenDisplay(nullptr);
  // A window manager that follows the EWMH standard sets this property on the root window once it
  // is running. The loop asks for it up to 500 times, 20 ms apart, so for about 10 s, and is
  // skipped when the display could not be opened.
  for (int i = 0; d && i < 500; ++i) {
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                       &count, &after, &data);
    // Xlib can allocate a buffer even for an empty property, so the pointer decides about freeing,
    // not the count.
    if (data)
      XFree(data);
    if (count == 1)
      break;
    ::usleep(20000);
  }
  if (d)
    XCloseDisplay(d);
}

// The default limit is 3 s of real time. A condition that stays false turns this into a plain
// pause, which SetUp uses.
bool waitFor(const std::function<bool()>& done, int ms = 3000) {
  return testing::XvfbSession::waitFor(done, ms);
}

std::vector<std::string> atomNames(Display* x, Window w, const char* property) {
  Atom type;
  int format;
  unsigned long count = 0, after;
  unsigned char* data = nullptr;
  // Asks for at most 64 atoms. Xlib delivers 32-bit items as an array of long-sized values, which
  // is why the data is read as Atom and not as a 32-bit integer. A property that is not set leaves
  // the count at 0 and gives an empty list.
  XGetWindowProperty(x, w, XInternAtom(x, property, False), 0, 64, False, XA_ATOM, &type, &format,
                     &count, &after, &data);
  std::vector<std::string> names;
  for (unsigned long i = 0; i < count; ++i) {
    char* name = XGetAtomName(x, reinterpret_cast<Atom*>(data)[i]);
    names.emplace_back(name);
    XFree(name);
  }
  if (data)
    XFree(data);
  return names;
}

// Asks for the CLIPBOARD as UTF-8 text on a connection of its own, while Qt serves it.
std::optional<std::string> readClipboard(Display* x) {
  // A tiny window that is not mapped; it exists only to receive the converted selection as a
  // property.
  Window w = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
  Atom clipboard = XInternAtom(x, "CLIPBOARD", False);
  Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
  Atom into = XInternAtom(x, "ORV_TEST_CLIP", False);
  XConvertSelection(x, clipboard, utf8, into, w, CurrentTime);
  XFlush(x);
  std::optional<std::string> text;
  // The selection's owner is Qt in this same process, so a blocking XNextEvent would hold up the
  // thread that has to answer. The reply is therefore polled for.
  waitFor([&] {
    XEvent e;
    if (!XCheckTypedWindowEvent(x, w, SelectionNotify, &e))
      return false;
    // The owner refused the conversion. The wait ends, and the caller gets no text, just as after
    // a time-out.
    if (e.xselection.property == None)
      return true;
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    // The length counts 4-byte units, so 1 << 20 allows 4 MiB. Passing True deletes the property
    // once it has been read in full.
    XGetWindowProperty(x, w, into, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                       &after, &data);
    text = std::string(reinterpret_cast<char*>(data), count);
    XFree(data);
    return true;
  });
  XDestroyWindow(x, w);
  return text;
}

class MeetingLivePanelUnderXvfb : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // Registered ahead of ensure(), so that the window manager is already running when Qt connects
    // to the display.
    testing::XvfbSession::beforeApplication(startOpenbox);
    testing::XvfbSession::ensure();
  }

  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, which would otherwise use a null
    // display.
    ASSERT_NE(x_, nullptr);
    ReduceMotion::setReader([] { return false; });
    Screen screen;
    // Frame and visible frame are equal, so the geometry expected below follows from the full 1920
    // by 1080.
    screen.frame = screen.visibleFrame = {0, 0, 1920, 1080};
    screens_.setScreens({screen});
    screens_.setPointer({100, 100});

    MeetingReviewQuestion q;
    q.id = "q";
    q.text = "May Claude change the retry code?";
    MeetingReviewCard card;
    card.id = "a";
    card.projectName = "Checkout";
    card.task = "Retry failed payments twice";
    card.questions = {q};
    card.chosenRepoPath = "/code/app";
    card.evidenceSegmentIDs = {"s1"};
    MeetingTranscriptSegment s;
    s.id = "s1";
    // The line break is deliberate: the clipboard test checks that both halves are quoted.
    s.text = "Retry it twice.\nThen give up.";
    s.isFinal = true;
    model_->segments.set({s});
    model_->reviewCards.set({card});
    model_->phase.set(MeetingSessionPhase::awaitingReview);
    model_->onAnswer.set(
        [this](const std::string&, const std::string&, MeetingAnswer a) { answers_.push_back(a); });
    // Built last, when the model already holds the card, the phase and the answer callback, so the
    // first showing has a question to click.
    controller_ = std::make_unique<MeetingPanelController>(
        model_, MeetingPanelController::Environment{
                    screens_, clock_, clock_,
                    MeetingLivePanel::factory({clock_, clock_, pasteboard_, center_, nullptr})});
    controller_->show();
    clock_.advanceSeconds(1);
    ASSERT_TRUE(waitFor([this] { return behind_.isViewable(panelWindow()); }));
    // A fixed pause of 200 ms after the window has appeared. Had showing it taken the focus, that
    // change would have time to arrive before the first test looks.
    waitFor([] { return false; }, 200);
  }

  // Members are destroyed in reverse order, which would close the X helper declared below before
  // the controller. Resetting it here takes the panel down while that connection is still open.
  void TearDown() override { controller_.reset(); }

  unsigned long desktop(Window w) const {
    Atom type;
    int format;
    unsigned long count = 0, after, value = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(x_, w, XInternAtom(x_, "_NET_WM_DESKTOP", False), 0, 1, False, XA_CARDINAL,
                       &type, &format, &count, &after, &data);
    // The property is 32 bits wide but arrives in a long, which may be sign-extended. The mask
    // makes "all desktops" compare equal to 0xFFFFFFFF on 64-bit systems too. A missing property
    // reads as 0, the same as the first desktop.
    if (data && count == 1)
      value = reinterpret_cast<unsigned long*>(data)[0] & 0xFFFFFFFFul;
    if (data)
      XFree(data);
    return value;
  }

  // The cast relies on the factory passed in SetUp, which makes panels of this type.
  MeetingLivePanel* panel() const { return static_cast<MeetingLivePanel*>(controller_->panel()); }
  Window panelWindow() const { return Window(panel()->winId()); }

  void clickWidget(QWidget* w) {
    // Qt's global coordinates equal X pixels only at a device pixel ratio of 1, which the click
    // depends on.
    const QPoint p = w->mapToGlobal(w->rect().center());
    behind_.click(p.x(), p.y());
  }

  void type(KeySym sym) {
    // The fake key goes to the window that has the focus, so a test must make sure the panel has
    // it first. Nothing here waits for a reply, hence the explicit flush.
    const KeyCode code = XKeysymToKeycode(x_, sym);
    XTestFakeKeyEvent(x_, code, True, 0);
    XTestFakeKeyEvent(x_, code, False, 0);
    XFlush(x_);
  }

  ManualClock clock_;
  NotificationCenter center_{clock_};
  QtPasteboard pasteboard_;
  ScriptedScreens screens_;
  std::shared_ptr<MeetingLiveModel> model_ = std::make_shared<MeetingLiveModel>();
  std::unique_ptr<MeetingPanelController> controller_;
  std::vector<MeetingAnswer> answers_;
  testing::XWindowBehind behind_;
  // Initialised from the helper, so it has to stay declared after it.
  Display* x_ = behind_.display();
};

TEST_F(MeetingLivePanelUnderXvfb, ShowingLeavesTheFocusAClickActsAtOnceAndEscapeHides) {
  EXPECT_EQ(behind_.focus(), behind_.window());
  // The left edge is 1920 - 392 = 1528, and 1528 + 380 = 1908 leaves 12 at the right. The height
  // of 1048 leaves 16 above and 16 below.
  EXPECT_EQ(panel()->geometry(), QRect(1920 - 392, 16, 380, 1048));
  const auto state = atomNames(x_, panelWindow(), "_NET_WM_STATE");
  for (const char* wanted :
       {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
    EXPECT_NE(std::find(state.begin(), state.end(), wanted), state.end()) << wanted;
  // On every desktop: openbox keeps that as the desktop "all" rather than the sticky state.
  EXPECT_EQ(desktop(panelWindow()), 0xFFFFFFFFul);
  EXPECT_EQ(panel()->windowTitle(), "Live Meeting");

  auto* review = panel()->view()->review();
  auto* yes = review->cardRow("a")->questionRows()[0]->control()->yesButton();
  clickWidget(yes);
  // Waits for exactly one answer: a click that only raised or focused the window gives none, and
  // one reported twice would fail the comparison.
  EXPECT_TRUE(waitFor([this] { return answers_.size() == 1; }));
  EXPECT_EQ(answers_, std::vector<MeetingAnswer>{MeetingAnswer::yes});
  EXPECT_TRUE(waitFor([this] { return behind_.focus() == panelWindow(); }));

  // Sent only after the focus is known to be on the panel; before that the key would reach the
  // window behind it.
  type(XK_Escape);
  // Hiding runs on the manual clock, so this state lasts until the clock is advanced and the wait
  // cannot miss it. Only then does the window leave the screen.
  EXPECT_TRUE(waitFor([this] { return controller_->isHiding(); }));
  clock_.advanceSeconds(1);
  EXPECT_TRUE(waitFor([this] { return !behind_.isViewable(panelWindow()); }));
  EXPECT_FALSE(controller_->isHiding());
}

TEST_F(MeetingLivePanelUnderXvfb, CopyPutsTheComposedPromptOnTheClipboard) {
  auto* row = panel()->view()->review()->promptRow("project:checkout");
  // Works on a copy and sets it again, because the view learns of a change through the model's
  // setter.
  auto cards = model_->reviewCards.get();
  cards[0].questions[0].answer = MeetingAnswer::yes;
  model_->reviewCards.set(cards);
  // The answered card rebuilds its prompt row under the project's folder.
  ASSERT_TRUE(waitFor([&] {
    row = panel()->view()->review()->promptRow("/code/app");
    return row != nullptr;
  }));
  clickWidget(row->copyButton());
  ASSERT_TRUE(waitFor([row] { return row->isCopied(); }));
  const auto text = readClipboard(x_);
  ASSERT_TRUE(text);
  // The exact comparison covers the whole prompt. The search after it pins the quoting, where the
  // second half of a two-line segment needs a quote mark of its own.
  EXPECT_EQ(*text, row->prompt().composedTask({"Retry it twice.\nThen give up."}));
  EXPECT_NE(text->find("> Retry it twice.\n> Then give up."), std::string::npos);
  // The copied mark stays until the manual clock has moved on, so the check above cannot come too
  // late.
  clock_.advanceSeconds(1.5);
  EXPECT_FALSE(row->isCopied());
}

} // namespace
} // namespace orv
