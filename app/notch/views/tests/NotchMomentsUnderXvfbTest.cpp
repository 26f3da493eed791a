// The moment panel on a private X server: still pictures of every card, clicks through the
// streak card and around the others, the teach card's editor taking the keyboard and handing
// it back when the card closes, and the cards' controls found and pressed by name in the
// accessibility tree.
#include "platform/hotkeys/DesktopKeys.h"

#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/dictation/testing/DictationTestSupport.h"
#include "app/notch/NotchMomentController.h"
#include "app/notch/views/NotchMomentContainer.h"
#include "app/notch/views/NotchMomentPanel.h"
#include "app/notch/views/NotchMomentView.h"
#include "app/notch/views/NotchMomentWindow.h"
#include "app/notch/views/TeachVoiceContent.h"
#include "app/styles/PersonalStyleStore.h"
#include "app/testkit/AccessibleNamed.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "base/tests/PictureFolder.h"
#include "platform/hotkeys/DesktopKeys.h"
#include "platform/hotkeys/HotkeyNames.h"
#include "platform/screens/X11Screens.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QToolTip>

// Xlib last: its macros clash with Qt.
#include "app/testkit/XWindowBehind.h"
#include <X11/keysym.h>

namespace orv {
namespace {

using testing::accessibleNamed;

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
  // The named control of the panel's accessibility tree, as a screen reader finds it.
  QAccessibleInterface* control(const QString& name) {
    return accessibleNamed(QAccessible::queryAccessibleInterface(window()->panel()), name);
  }
  static void press(QAccessibleInterface* control) {
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->actionInterface(), nullptr);
    control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  }
  // The help text that pointing at `control` shows.
  QString toolTipOf(QAccessibleInterface* control) {
    QWidget* view = window()->view();
    const QPoint at = view->mapFromGlobal(control->rect().center());
    QHelpEvent help(QEvent::ToolTip, at, control->rect().center());
    QApplication::sendEvent(view, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  }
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

// The done view promises a voice only when a language model read the sample; otherwise it
// says the samples are kept and who described them.
TEST(TeachDoneTexts, AVoiceIsPromisedOnlyWhenAModelReadTheSample) {
  SettingsStore settings(test::tempFolder("teach-done") / "settings.json");
  const HotkeyNames keys(settings);
  struct Case {
    bool byModel;
    std::string title, detail;
  };
  for (const auto& c : std::vector<Case>{
           {true, "Got it. Your voice is ready.",
            "Your next " + keys.commandFn() + " is written like this."},
           {false, "Got it. Your samples are saved.",
            "No language model answers on this computer: the built-in rules described it."}}) {
    const VoiceSampleImporter::Outcome outcome{2, "Warm.", c.byModel};
    EXPECT_EQ(TeachVoiceContent::doneTitle(outcome), c.title);
    EXPECT_EQ(TeachVoiceContent::doneDetail(outcome, keys), c.detail);
  }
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

TEST_F(NotchMomentsUnderXvfb, TheNotYouCardsRowAndButtonsAreNamedWithTheirHelp) {
  // The dictation key the user chose names the chord in the row's text.
  SettingsStore::standard().set("hotkeyFnKey", std::string("Alt_R"));
  struct KeyBack {
    ~KeyBack() { SettingsStore::standard().remove("hotkeyFnKey"); }
  } keyBack;
  int undos = 0;
  moments_->armNotYou([&] { ++undos; }, 10);
  clock_.advanceSeconds(0.4); // the watch offers the card once no pill shows
  clock_.runPending();
  clock_.advanceSeconds(1.5);
  ASSERT_TRUE(momentsWait([this] { return behind_.isViewable(panelWindow()); }));
  ASSERT_EQ(moments_->model().moment, NotchMoment::notYou());

  QAccessibleInterface* row = control("Not quite you?");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->text(QAccessible::Description),
            "Super+Right Alt rewrote that. Show it how you write.");
  struct Case {
    QString name, help;
  };
  // Right Alt is the dictation key: the chords take the left one.
  for (const Case& c : {Case{"Undo", "Back to exactly what you said (Ctrl+Left Alt+Z)"},
                        Case{"Teach it", "Paste or drop something you wrote (Ctrl+Left Alt+T)"}}) {
    QAccessibleInterface* button = control(c.name);
    ASSERT_NE(button, nullptr) << c.name.toStdString();
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Description), c.help);
    EXPECT_TRUE(window()->panel()->geometry().contains(button->rect())) << c.name.toStdString();
    EXPECT_EQ(toolTipOf(button), c.help) << "pointing at " << c.name.toStdString();
  }
  // The chords name the keys as they are pressed: the dictation key is never one of them.
  struct Chords {
    const char* dictationKey;
    QString undo;
  };
  for (const Chords& c :
       {Chords{"Control_R", "Left Ctrl+Alt+Z"}, Chords{"Control_L", "Right Ctrl+Alt+Z"},
        Chords{"Alt_L", "Ctrl+Right Alt+Z"}, Chords{"XF86Fn", "Ctrl+Alt+Z"}}) {
    SettingsStore::standard().set("hotkeyFnKey", std::string(c.dictationKey));
    EXPECT_EQ(NotchMomentView::undoHelp().toStdString(),
              ("Back to exactly what you said (" + c.undo + ")").toStdString());
  }
  EXPECT_EQ(NotchMomentView::teachItHelp(), "Paste or drop something you wrote (Ctrl+Alt+T)");
  // Where a desktop binds the keys, the undo key is its binding, followed when the user changes
  // it; the teach key reaches no application there, so the help names the button.
  PortalKeysStatus portal;
  portal.state = PortalKeysStatus::State::bound;
  portal.shortcuts = {{"undo", "", "CTRL+ALT+Z", "Ctrl+Alt+Z"}};
  DesktopKeys::setRoute(DesktopKeys::Route::portal, "KDE Plasma");
  DesktopKeys::setPortal(portal);
  EXPECT_EQ(NotchMomentView::undoHelp(), "Back to exactly what you said (Ctrl+Alt+Z)");
  portal.shortcuts[0].triggerDescription = "Meta+U";
  DesktopKeys::setPortal(portal);
  EXPECT_EQ(NotchMomentView::undoHelp(), "Back to exactly what you said (Meta+U)");
  portal.shortcuts[0].triggerDescription.clear();
  DesktopKeys::setPortal(portal);
  EXPECT_EQ(NotchMomentView::undoHelp(), "Back to exactly what you said");
  EXPECT_EQ(NotchMomentView::teachItHelp(), "Paste or drop something you wrote (click Teach it)");
  DesktopKeys::setRoute(DesktopKeys::Route::compositorBinding, "sway");
  EXPECT_EQ(NotchMomentView::undoHelp(), "Back to exactly what you said (Ctrl+Alt+Z)");
  EXPECT_EQ(NotchMomentView::teachItHelp(), "Paste or drop something you wrote (click Teach it)");
  DesktopKeys::reset();

  // Undo runs the take's undo once and closes the card; its controls leave with it.
  press(control("Undo"));
  EXPECT_EQ(undos, 1);
  EXPECT_FALSE(moments_->model().isOpen);
  EXPECT_EQ(control("Undo"), nullptr);
  EXPECT_EQ(control("Teach it"), nullptr);

  // Teach it opens the teach card, where the undo offer is gone.
  moments_->armNotYou([&] { ++undos; }, 10);
  clock_.advanceSeconds(0.4);
  clock_.runPending();
  clock_.advanceSeconds(1.5);
  press(control("Teach it"));
  EXPECT_EQ(moments_->model().moment, NotchMoment::teach());
  EXPECT_EQ(undos, 1);
}

TEST_F(NotchMomentsUnderXvfb, TheTeachCardsButtonsArePressedByName) {
  moments_->showTeach();
  clock_.runPending();
  clock_.advanceSeconds(1.5);
  ASSERT_TRUE(momentsWait([this] { return behind_.isViewable(panelWindow()); }));
  auto& model = moments_->model();
  EXPECT_NE(control("Writing sample"), nullptr) << "the editor stays in the tree";

  // Paste takes the clipboard's text and then leaves the row, as the drawn card does.
  pasteboard_ = "Short.";
  press(control("Paste"));
  EXPECT_EQ(model.teachText, "Short.");
  EXPECT_EQ(control("Paste"), nullptr);
  QAccessibleInterface* learn = control("Learn my voice");
  ASSERT_NE(learn, nullptr);
  EXPECT_TRUE(learn->state().disabled) << "under 40 characters";
  press(learn);
  EXPECT_EQ(model.teachState.kind, NotchMomentModel::TeachState::Kind::idle);
  model.teachText = std::string(40, 'a');
  model.publish();
  EXPECT_FALSE(control("Learn my voice")->state().disabled);

  // Done closes the card, and so does Close in any state, also while reading.
  model.teachState = {NotchMomentModel::TeachState::Kind::done, {1, "Warm.", false}};
  model.publish();
  EXPECT_EQ(control("Learn my voice"), nullptr);
  press(control("Done"));
  EXPECT_FALSE(model.isOpen);
  moments_->showTeach();
  clock_.runPending();
  model.teachState = {NotchMomentModel::TeachState::Kind::reading};
  model.publish();
  ASSERT_TRUE(model.isOpen);
  press(control("Close"));
  EXPECT_FALSE(model.isOpen);
}

} // namespace
} // namespace orv
