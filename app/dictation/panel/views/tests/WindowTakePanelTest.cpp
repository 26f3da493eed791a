// A take driven through its controller, shown in the real floating panel on a private X server:
// the window is placed and mapped when the take starts, its controls reach the take, the
// transcript waits for review in it, and it closes once the take is dismissed. The screen is
// kept as "take-panel-snapshots/*.png" in the test pictures' folder for looking at.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/dictation/panel/views/WindowTakePanel.h"
#include "app/dictation/take/views/FloatingPanelWindow.h"
#include "app/dictation/take/views/FloatingRecordingPanelView.h"
#include "app/dictation/take/views/PanelContentContainerView.h"
#include "app/dictation/take/views/SourceAppIcon.h"
#include "app/dictation/take/views/TransparentPanel.h"
#include "app/testkit/AccessibleNamed.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "base/tests/PictureFolder.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/hotkeys/HotkeyNames.h"
#include "platform/screens/X11Screens.h"
#include "platform/workspace/DesktopEntries.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace orv {
namespace {

using Controller = FloatingPanelController;

bool waitFor(const std::function<bool()>& done, int ms = 3000) {
  return testing::XvfbSession::waitFor(done, ms);
}

class Recorder final : public Controller::Recorder {
public:
  void startRecording(std::function<void(Controller::StartOutcome)> done) override {
    recording = true;
    done({});
  }
  void stopRecording(std::function<void(std::optional<Controller::RecordingResult>)> d) override {
    recording = false;
    d(Controller::RecordingResult{std::vector<uint8_t>(3200), "/tmp/take.m4a", -20});
  }
  void cancelRecording() override { recording = false; }
  void deleteRecordingFile() override {}
  bool isRecording() const override { return recording; }
  int subscribeMaxDuration(std::function<void()>) override { return 1; }
  int subscribeRecordingTime(std::function<void(double)>) override { return 2; }
  void unsubscribe(int) override {}
  bool recording = false;
};

class Transcriber final : public Controller::Transcriber {
public:
  void resetLiveFallback() override {}
  void prepareLiveTranscription() override {}
  void startLiveTranscription() override {}
  void stopLiveTranscription() override {}
  void transcribe(const Controller::RecordingResult&, std::optional<NoteSourceContext>,
                  std::function<void(Outcome)> done) override {
    done({"Hello from the floating panel"});
  }
};

class Delivery final : public Controller::Delivery {
public:
  void deliver(const std::string& text, std::function<void(DeliveryOutcome)> done) override {
    delivered.push_back(text);
    done(DeliveryOutcome::pasted);
  }
  void copyToPasteboard(const std::string&) override {}
  std::vector<std::string> delivered;
};

class WindowTakePanelTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { testing::XvfbSession::ensure(); }

  void SetUp() override {
    x_ = XOpenDisplay(nullptr);
    ASSERT_NE(x_, nullptr);
    XTestFakeMotionEvent(x_, -1, 960, 300, 0); // the pointer's screen places the panel
    XFlush(x_);
    panel_ = std::make_unique<WindowTakePanel>(WindowTakePanel::Environment{
        screens_, clock_, clock_, settings_,
        PanelSources{[] { return 0.4f; }, [] { return 3.0; }, [] { return std::string(); }}});
    take_ = std::make_shared<Controller>(Controller::Environment{
        clock_, settings_, sounds_, recorder_, transcriber_, *panel_, delivery_,
        [] { return std::optional<NoteSourceContext>(); }, nullptr});
    panel_->bind(take_);
    take_->onDismiss = [this] { ++dismissals_; };
  }

  void TearDown() override {
    take_.reset();
    panel_.reset();
    XCloseDisplay(x_);
  }

  void run(double seconds) {
    clock_.runPending();
    clock_.advanceSeconds(seconds);
    waitFor([] { return false; }, 60);
    clock_.runPending();
  }

  bool mapped(unsigned long window) {
    XWindowAttributes a;
    return XGetWindowAttributes(x_, Window(window), &a) && a.map_state == IsViewable;
  }

  // Presses the drawn control with this accessible name through the X server.
  bool press(const QString& name) {
    FloatingPanelWindow* w = panel_->window();
    w->view->grab(); // lays out the controls
    for (const auto& t : w->view->hitTargets())
      if (t.accessibleName == name && t.enabled) {
        const QPoint at = w->view->mapToGlobal(t.rect.center().toPoint());
        XTestFakeMotionEvent(x_, -1, at.x(), at.y(), 0);
        XTestFakeButtonEvent(x_, 1, True, 0);
        XTestFakeButtonEvent(x_, 1, False, 0);
        XFlush(x_);
        return true;
      }
    return false;
  }

  void snapshot(const std::string& name) {
    const std::filesystem::path folder = orv::testing::pictureFolder("take-panel-snapshots");
    std::filesystem::create_directories(folder);
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QString::fromStdString((folder / (name + ".png")).string()));
  }

  Display* x_ = nullptr;
  ManualClock clock_;
  testing::TempFolder folder_;
  SettingsStore settings_{folder_.path() / "settings.json"};
  DictationSoundPlayer sounds_{{clock_, clock_, [] { return false; }, nullptr}};
  X11Screens screens_;
  Recorder recorder_;
  Transcriber transcriber_;
  Delivery delivery_;
  std::unique_ptr<WindowTakePanel> panel_;
  std::shared_ptr<Controller> take_;
  int dismissals_ = 0;
};

TEST_F(WindowTakePanelTest, ATakeIsShownReviewedAndClosedInTheFloatingPanel) {
  take_->showPanel(FloatingPanelMode::standard, false);
  run(0.3); // the start cue's window and the fade in
  ASSERT_NE(panel_->window(), nullptr);
  TransparentPanel* window = panel_->window()->panel;
  const unsigned long id = window->winId();
  ASSERT_TRUE(waitFor([&] { return mapped(id); }));
  EXPECT_TRUE(take_->isPanelVisible());
  EXPECT_TRUE(take_->isRecordingActive());
  // Bottom centre of the 1920 x 1080 screen, 33 points up.
  ASSERT_TRUE(panel_->hasAnchor());
  EXPECT_EQ(window->geometry(), QRect(700, 1080 - 33 - 260, 520, 260));
  EXPECT_TRUE(waitFor([&] { return window->alpha() == 1; }));

  // Pointing at the pill opens the card; its stop control stops the take for review.
  run(2); // the entrance animations end
  waitFor([] { return false; }, 100);
  const QPoint pill =
      panel_->window()->view->mapToGlobal(panel_->window()->view->pillRect().center().toPoint());
  XTestFakeMotionEvent(x_, -1, pill.x(), pill.y(), 0);
  XFlush(x_);
  ASSERT_TRUE(waitFor([&] { return take_->viewModel.isExpanded.get(); }));
  snapshot("recording");
  ASSERT_TRUE(press("Stop and review dictation"));
  ASSERT_TRUE(waitFor([&] { return take_->state() == FloatingPanelState::reviewing; }));
  EXPECT_EQ(take_->viewModel.finalTranscript.get(), "Hello from the floating panel");
  EXPECT_EQ(take_->pendingTranscript(), "Hello from the floating panel");
  run(0.3);
  snapshot("reviewing");

  // Confirming in the panel delivers the text; the take then fades out and the window closes.
  ASSERT_TRUE(press("Confirm and paste dictation"));
  ASSERT_TRUE(waitFor([&] { return !delivery_.delivered.empty(); }));
  EXPECT_EQ(delivery_.delivered, std::vector<std::string>{"Hello from the floating panel"});
  EXPECT_EQ(take_->state(), FloatingPanelState::done);
  take_->dismissPanel();
  run(0.3);
  run(0);
  EXPECT_TRUE(waitFor([&] { return dismissals_ == 1; }));
  EXPECT_EQ(panel_->window(), nullptr);
  EXPECT_FALSE(take_->isPanelVisible());
  EXPECT_FALSE(panel_->hasAnchor());
}

TEST_F(WindowTakePanelTest, AQuickTakeLatchedHandsFreeGrowsAtItsAnchor) {
  take_->showPanel(FloatingPanelMode::quick, false);
  run(0.3);
  ASSERT_NE(panel_->window(), nullptr);
  TransparentPanel* window = panel_->window()->panel;
  EXPECT_EQ(window->geometry(), QRect(960 - 68, 1080 - 33 - 24, 136, 24));
  take_->latchHandsFree();
  waitFor([] { return false; }, 60);
  EXPECT_EQ(take_->viewModel.mode.get(), FloatingPanelMode::standard);
  EXPECT_EQ(window->geometry(), QRect(700, 1080 - 33 - 260, 520, 260));
  EXPECT_EQ(panel_->window()->container->geometry(), QRect(0, 0, 520, 260));
  // Collapsed after the latch: the 38-point bar at the bottom takes the pointer.
  EXPECT_EQ(panel_->window()->container->interactiveRect(), (ScreenRect{202, 0, 146, 38}));
}

// A hands-free take stopped with Alt and the key, the pointer elsewhere: the card opens by itself
// with the text and the buttons of a take waiting for review, named with this desktop's key.
TEST_F(WindowTakePanelTest, ATakeHeldForReviewShowsItsTextAndButtonsWithoutBeingPointedAt) {
  take_->showPanel(FloatingPanelMode::quick, false);
  run(0.3);
  ASSERT_NE(panel_->window(), nullptr);
  take_->latchHandsFree();
  run(2);
  take_->stopRecording(false);
  ASSERT_TRUE(waitFor([&] { return take_->state() == FloatingPanelState::reviewing; }));
  EXPECT_TRUE(take_->viewModel.isExpanded.get());
  EXPECT_EQ(panel_->window()->panel->geometry(), QRect(700, 1080 - 33 - 260, 520, 260));
  EXPECT_EQ(panel_->window()->container->interactiveRect(), (ScreenRect{0, 0, 520, 144}));
  run(2); // the card's spring ends
  FloatingRecordingPanelView* view = panel_->window()->view;
  view->grab();
  QStringList shown;
  for (const auto& t : view->hitTargets())
    if (t.enabled)
      shown << t.accessibleName;
  EXPECT_TRUE(shown.contains("Confirm and paste dictation")) << shown.join(", ").toStdString();
  EXPECT_TRUE(shown.contains("Cancel dictation")) << shown.join(", ").toStdString();
  EXPECT_FALSE(shown.contains("Stop and review dictation")) << shown.join(", ").toStdString();
  const auto confirm =
      std::find_if(view->hitTargets().begin(), view->hitTargets().end(),
                   [](const auto& t) { return t.accessibleName == "Confirm and paste dictation"; });
  ASSERT_NE(confirm, view->hitTargets().end());
  EXPECT_EQ(confirm->help.toStdString(), "Confirm and paste (" + HotkeyNames::current().fn() + ")");
  snapshot("held-for-review-light");
  QPalette dark = view->palette();
  dark.setColor(QPalette::Window, QColor(30, 30, 30));
  view->setPalette(dark);
  run(0.1);
  snapshot("held-for-review-dark");

  ASSERT_TRUE(press("Confirm and paste dictation"));
  ASSERT_TRUE(waitFor([&] { return !delivery_.delivered.empty(); }));
  EXPECT_EQ(delivery_.delivered, std::vector<std::string>{"Hello from the floating panel"});
}

TEST_F(WindowTakePanelTest, TheKeyboardIsTakenThroughTheGrabAndReleasedOnDismissal) {
  take_->showPanel(FloatingPanelMode::standard, false);
  run(0.3);
  ASSERT_NE(panel_->window(), nullptr);
  ASSERT_TRUE(panel_->takeKeyboard([](uint16_t) { return true; }));
  EXPECT_TRUE(panel_->window()->panel->acceptsKeyboard());
  take_->dismissPanel(); // releases the keyboard before the fade
  ASSERT_NE(panel_->window(), nullptr);
  EXPECT_FALSE(panel_->window()->panel->acceptsKeyboard());
  EXPECT_FALSE(panel_->window()->panel->onKeyDown);
  run(0.3);
  run(0);
  EXPECT_EQ(panel_->window(), nullptr);
  EXPECT_EQ(dismissals_, 1);
}

TEST_F(WindowTakePanelTest, TheControlsReachTheTakeOnlyWhileItExists) {
  auto callbacks = WindowTakePanel::callbacksFor(take_);
  take_->showPanel(FloatingPanelMode::standard, false);
  run(0.3);
  callbacks.onCancel();
  EXPECT_EQ(take_->state(), FloatingPanelState::cancelled);
  callbacks.onUndoCancel();
  const MeetingAction mail{"Email Sam", MeetingAction::App::gmail};
  take_->viewModel.showActions({mail, {"Book the room", MeetingAction::App::calendar}}, false);
  callbacks.onExpandAction(mail);
  EXPECT_EQ(take_->viewModel.expandedActionID.get(), mail.id());
  callbacks.onSkipAction(); // the opened offer goes
  ASSERT_EQ(take_->viewModel.pendingActions.get().size(), 1u);
  callbacks.onConfirmAction(); // none is open: nothing runs
  EXPECT_FALSE(take_->isActionRunning());
  take_.reset();
  callbacks.onStop(); // the take is gone: nothing happens
  callbacks.onConfirm();
  callbacks.onApplyDraft(); // the take is gone: nothing happens
  callbacks.onDiscardDraft();
  callbacks.onChooseStyle(PocketType::email);
  callbacks.onExpandAction(mail);
  callbacks.onConfirmAction();
  callbacks.onSkipAction();
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A pill that records how the take's panel uses it.
class RecordedPill final : public TakePill {
public:
  bool show(const Screen& screen, FloatingPanelViewModel& model, const PanelCallbacks& callbacks,
            std::function<void()> onNotchLost) override {
    ++shows;
    controls = callbacks;
    lost = std::move(onNotchLost);
    return screen.topSafeAreaInset > 0;
  }
  void hide(bool animated) override { hides.push_back(animated); }
  int shows = 0;
  std::vector<bool> hides;
  PanelCallbacks controls;
  std::function<void()> lost;
};

// Takes whose panels have a recorded pill.
class WindowTakePanelPillTest : public WindowTakePanelTest {
protected:
  // A new take and panel; the pill is the panel's.
  RecordedPill* withPill() {
    RecordedPill* pill = nullptr;
    take_.reset();
    panel_ = std::make_unique<WindowTakePanel>(
        WindowTakePanel::Environment{screens_, clock_, clock_, settings_, PanelSources{}, [&pill] {
                                       auto made = std::make_unique<RecordedPill>();
                                       pill = made.get();
                                       return made;
                                     }});
    take_ = std::make_shared<Controller>(Controller::Environment{
        clock_, settings_, sounds_, recorder_, transcriber_, *panel_, delivery_,
        [] { return std::optional<NoteSourceContext>(); }, nullptr});
    panel_->bind(take_);
    return pill;
  }
};

TEST_F(WindowTakePanelPillTest, OnTheNotchTheTakeGoesToThePillAndComesBackWhenTheNotchIsLost) {
  RecordedPill* pill = withPill();
  ASSERT_NE(pill, nullptr);

  take_->showPanel(FloatingPanelMode::standard, false); // the virtual notch of the screen
  run(0.3);
  EXPECT_EQ(pill->shows, 1);
  TransparentPanel* window = panel_->window()->panel;
  EXPECT_EQ(window->alpha(), 0); // the panel waits, transparent
  // The pill's cancel reaches the take.
  pill->controls.onCancel();
  EXPECT_EQ(take_->state(), FloatingPanelState::cancelled);
  EXPECT_TRUE(pill->hides.empty()); // the pill shows "Cancelled" itself
  EXPECT_EQ(window->alpha(), 0);
  // The notch goes away: the pill is closed at once and the panel fades in.
  pill->lost();
  EXPECT_EQ(pill->hides, std::vector<bool>{false});
  run(0.3);
  EXPECT_TRUE(waitFor([&] { return window->alpha() == 1; }));
}

TEST_F(WindowTakePanelPillTest, ThePillPlacementKeepsTheTakeInTheFloatingPanel) {
  settings_.set("dictationPlacement", std::string("pill"));
  RecordedPill* pill = withPill();
  take_->showPanel(FloatingPanelMode::standard, false);
  run(0.3);
  EXPECT_EQ(pill->shows, 0);
  EXPECT_TRUE(waitFor([&] { return panel_->window()->panel->alpha() == 1; }));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Takes into the Notes application, shown in the floating panel and read through its
// accessibility tree as a screen reader finds it.
class WindowTakePanelAccessibilityTest : public WindowTakePanelTest {
protected:
  void SetUp() override {
    WindowTakePanelTest::SetUp();
    take_ = std::make_shared<Controller>(Controller::Environment{
        clock_, settings_, sounds_, recorder_, transcriber_, *panel_, delivery_,
        [] {
          return std::optional(NoteSourceContext{"Notes", "org.gnome.Notes", {}});
        },
        nullptr});
    panel_->bind(take_);
  }
  // The panel repainted as it is now, then its element named `name`.
  QAccessibleInterface* named(const QString& name) {
    FloatingPanelWindow* w = panel_->window();
    if (!w)
      return nullptr;
    w->view->grab();
    return testing::accessibleNamed(QAccessible::queryAccessibleInterface(w->view), name);
  }
  static QStringList childNames(QAccessibleInterface* element) {
    QStringList names;
    for (int i = 0; element && i < element->childCount(); ++i)
      names << element->child(i)->text(QAccessible::Name);
    return names;
  }
  void expand() {
    run(2); // the entrance animations end
    const QPoint pill =
        panel_->window()->view->mapToGlobal(panel_->window()->view->pillRect().center().toPoint());
    XTestFakeMotionEvent(x_, -1, pill.x(), pill.y(), 0);
    XFlush(x_);
    ASSERT_TRUE(waitFor([&] { return take_->viewModel.isExpanded.get(); }));
  }
};

TEST_F(WindowTakePanelAccessibilityTest, AMatchedTakeShowsItsStyleAndWhereItIsDictatedInto) {
  // Notes is installed here with an icon of its own, for the pictures.
  const std::filesystem::path apps = folder_.path() / "applications";
  std::filesystem::create_directories(apps);
  QImage icon(64, 64, QImage::Format_ARGB32);
  icon.fill(QColor(47, 125, 225));
  icon.save(QString::fromStdString((folder_.path() / "notes.png").string()));
  std::ofstream(apps / "org.gnome.Notes.desktop")
      << "[Desktop Entry]\nType=Application\nName=Notes\nExec=notes\nIcon="
      << (folder_.path() / "notes.png").string() << "\n";
  SourceAppIcon::setDesktopEntries(std::make_shared<DesktopEntries>(std::vector{apps}));
  take_->showPanel(FloatingPanelMode::standard, true);
  run(0.3);
  ASSERT_NE(panel_->window(), nullptr);
  // While it records, the style label is there; the destination badge stands for the icon.
  EXPECT_EQ(take_->viewModel.matchAppLabel.get(), "Notes \u00B7 general");
  expand();
  EXPECT_EQ(named("Dictating into Notes"), nullptr);
  ASSERT_TRUE(press("Stop and review dictation"));
  ASSERT_TRUE(waitFor([&] { return take_->state() == FloatingPanelState::reviewing; }));
  run(0.3);
  snapshot("matched-reviewing-light");
  QAccessibleInterface* into = named("Dictating into Notes");
  ASSERT_NE(into, nullptr);
  EXPECT_EQ(into->text(QAccessible::Description), "Dictating into Notes");
  QWidget* view = panel_->window()->view;
  QPalette dark = view->palette();
  dark.setColor(QPalette::Window, QColor(30, 30, 30));
  view->setPalette(dark);
  run(0.3);
  snapshot("matched-reviewing-dark");
  view->setPalette(QPalette());
  SourceAppIcon::setDesktopEntries(nullptr);
  // A plain take into the same application shows neither.
  take_->dismissPanel();
  run(0.3);
  run(0);
  take_->showPanel(FloatingPanelMode::standard, false);
  run(0.3);
  expand();
  ASSERT_TRUE(press("Stop and review dictation"));
  ASSERT_TRUE(waitFor([&] { return take_->state() == FloatingPanelState::reviewing; }));
  EXPECT_EQ(take_->viewModel.matchAppLabel.get(), std::nullopt);
  EXPECT_EQ(named("Dictating into Notes"), nullptr);
}

TEST_F(WindowTakePanelAccessibilityTest, TheCardsAndTheFollowUpSearchAreNamed) {
  take_->showPanel(FloatingPanelMode::standard, true);
  run(0.3);
  ASSERT_NE(panel_->window(), nullptr);
  FloatingPanelViewModel& m = take_->viewModel;
  struct Case {
    const char* name;
    std::function<void()> set;
    QString element;
    QAccessible::Role role;
    QStringList children; // for a container, the names it holds in order; else none
  };
  const Case cases[] = {
      {"style question",
       [&] {
         m.styleChoices = std::vector<PocketType>{PocketType::email, PocketType::note};
         m.styleQuestion = std::string("Dictated into Notes.");
       },
       "Which style? Dictated into Notes.", QAccessible::Grouping,
       QStringList{"Leave it", "Email", "Note"}},
      {"drafting: one element", [&] { m.isDrafting = true; }, "Writing the draft",
       QAccessible::StaticText, QStringList{}},
      {"draft", [&] { m.draft = std::string("Dear Sam, the room is booked."); },
       "Draft ready: Dear Sam, the room is booked.", QAccessible::Grouping,
       QStringList{"Use this draft", "Keep raw"}},
      {"checking card", [&] { m.isFindingActions = true; },
       "Checking the dictation for a follow-up", QAccessible::StaticText, QStringList{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m.styleQuestion = std::nullopt;
    m.isDrafting = false;
    m.draft = std::nullopt;
    m.isFindingActions = false;
    c.set();
    m.isExpanded = true;
    run(0.5);
    QAccessibleInterface* element = named(c.element);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), c.role);
    EXPECT_EQ(childNames(element), c.children);
    EXPECT_EQ(element->parent(), QAccessible::queryAccessibleInterface(panel_->window()->view));
    std::string shot = std::string("card-") + c.name;
    std::replace_if(
        shot.begin(), shot.end(), [](char ch) { return !std::isalnum(ch); }, '-');
    snapshot(shot);
  }
  // While the draft is written its "Keep raw" is behind the one element.
  m.isFindingActions = false;
  m.isDrafting = true;
  run(0.5);
  EXPECT_EQ(named("Keep raw"), nullptr);

  // Collapsed, the follow-up badge holds the search's spinner.
  m.isDrafting = false;
  m.isFindingActions = true;
  m.isExpanded = false;
  run(1);
  QAccessibleInterface* badge = named("Follow-up");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->role(), QAccessible::Grouping);
  EXPECT_EQ(childNames(badge), QStringList{"Checking the dictation for a follow-up"});
  QAccessibleInterface* spinner = badge->child(0);
  EXPECT_EQ(spinner->parent(), badge);
  EXPECT_EQ(badge->indexOfChild(spinner), 0);
  EXPECT_TRUE(badge->rect().contains(spinner->rect()));
}

} // namespace
} // namespace orv
