// The Keyboard page's dictation key: the keys the private X server's keyboard reports, a choice
// from the list or by pressing the key, and the key monitor that starts on the stored choice.
#include "app/settings/views/DictationKeyChooser.h"
#include "app/dictation/capture/AudioInputDeviceManager.h"
#include "app/settings/DictationKey.h"
#include "app/settings/views/HotkeySettingsView.h"
#include "app/settings/views/SettingsRow.h"
#include "app/settings/views/SettingsView.h"
#include "app/testkit/WidgetScreenshot.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/hotkeys/DesktopKeys.h"
#include "platform/hotkeys/HotkeyNames.h"
#include "platform/hotkeys/PortalChordKeys.h"
#include "platform/hotkeys/X11KeyMonitor.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace orv {
namespace {

// Keysym numbers as X names them (Alt_R, a).
constexpr quint32 altRight = 0xffea;
constexpr quint32 letterA = 0x61;

// Fixture that puts a real SettingsView, opened at the hotkey category, on scripted audio,
// accessibility and workspace objects, a hand-driven clock and a settings file in a temporary
// folder. The tests drive the chooser inside that page and then read the store to see what was
// written.
class DictationKeyChooserTest : public ::testing::Test {
protected:
  void SetUp() override {
    // An application object that already exists is kept as it is, so the platform name has to be
    // checked next. GTEST_SKIP returns from SetUp and the test body does not run, which matters
    // because pane and chooser would still be null.
    if (!QCoreApplication::instance())
      testing::XvfbSession::ensure();
    if (QGuiApplication::platformName() != "xcb")
      GTEST_SKIP() << "needs the private X server";
    pane = std::make_unique<SettingsView>(
        SettingsView::Environment{
            store, devices, accessibility, workspace, clock, {}, {}, {}, std::nullopt},
        SettingsView::Options{SettingsCategory::hotkey, std::nullopt, false, {}});
    pane->resize(900, 700);
    pane->show();
    testing::XvfbSession::waitFor([&] { return pane->isVisible(); });
    // The lookup goes by object name, so renaming the widget makes this null. A fatal failure in
    // SetUp also keeps the test body from running with a null chooser.
    chooser = pane->findChild<DictationKeyChooser*>("dictationKeyChooser");
    ASSERT_NE(chooser, nullptr);
  }
  // Returns the item data, not the visible text: the data holds the X key name that gets stored
  // ("Control_R"), while the text holds the name shown to the user ("Right Ctrl").
  std::vector<std::string> listed() const {
    std::vector<std::string> keys;
    for (int i = 0; i < chooser->list()->count(); ++i)
      keys.push_back(chooser->list()->itemData(i).toString().toStdString());
    return keys;
  }
  // Sends a key press straight to the capture button, so neither keyboard focus nor the X server
  // is involved. The keysym travels as the event's native virtual key, next to Qt's own key code;
  // scan code and native modifiers are zero. sendEvent is synchronous, so the result can be
  // checked on the next line.
  void press(quint32 keySym, Qt::Key key, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, 0, keySym, 0, text);
    QApplication::sendEvent(chooser->captureButton(), &event);
  }

  // Declaration order matters from here on: the store's path needs the folder, and the device
  // manager is built from the audio system, the store and the clock.
  testing::TempFolder folder{"orv-dictation-key"};
  SettingsStore store{folder.path() / "settings.json"};
  ManualClock clock;
  ScriptedAudioSystem audio;
  AudioInputDeviceManager devices{audio, store, clock};
  ScriptedAccessibility accessibility;
  ScriptedWorkspace workspace;
  // Declared after everything it is built from, so it is destroyed before them. The chooser below
  // is a plain pointer to a child that this view owns.
  std::unique_ptr<SettingsView> pane;
  DictationKeyChooser* chooser = nullptr;
};

TEST_F(DictationKeyChooserTest, OffersTheKeyboardsKeysAndStartsOnRightCtrlWithoutAnFnKey) {
  const auto keys = listed();
  // The X server's keyboard has both Ctrl keys and Right Alt, and no Fn key.
  for (const char* keySym : {"Control_R", "Control_L", "Alt_R"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), keySym), keys.end()) << keySym;
  EXPECT_EQ(std::find(keys.begin(), keys.end(), "XF86Fn"), keys.end());
  EXPECT_EQ(chooser->list()->currentData().toString(), "Control_R");
  EXPECT_EQ(chooser->list()->currentText(), "Right Ctrl");
  EXPECT_FALSE(store.contains(DictationKey::setting)); // shown, not written
}

TEST_F(DictationKeyChooserTest, AChoiceFromTheListIsStoredAndTheKeyMonitorUsesIt) {
  const int index = chooser->list()->findData("Alt_R");
  ASSERT_GE(index, 0);
  // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user. The
  // test emits it by hand to stand for that choice.
  chooser->list()->setCurrentIndex(index);
  emit chooser->list()->activated(index);
  EXPECT_EQ(store.string(DictationKey::setting), "Alt_R");

  // The monitor gets its options from the same store the page wrote to, so this checks that the
  // stored string is one the monitor can start on.
  X11KeyMonitor monitor(clock, X11KeyMonitor::optionsFromSettings(store));
  ASSERT_TRUE(monitor.start({}));
  EXPECT_EQ(monitor.fnKeyName(), "Alt_R");
  monitor.stop();
}

TEST_F(DictationKeyChooserTest, PressToChooseTakesTheNextKeyAndRefusesKeysThatType) {
  QTest::mouseClick(chooser->captureButton(), Qt::LeftButton);
  EXPECT_TRUE(chooser->isCapturing());
  EXPECT_EQ(chooser->captureButton()->text(), "Press a key\u2026");
  // A key that types text ends the capture as well, but stores nothing and brings up the hint with
  // the reason.
  press(letterA, Qt::Key_A, "a");
  EXPECT_FALSE(chooser->isCapturing());
  EXPECT_FALSE(store.contains(DictationKey::setting));
  EXPECT_TRUE(chooser->hint()->isVisible());
  EXPECT_TRUE(chooser->hint()->text().startsWith("a cannot start dictation"));

  // Escape ends the capture without a choice.
  QTest::mouseClick(chooser->captureButton(), Qt::LeftButton);
  press(0xff1b, Qt::Key_Escape);
  EXPECT_FALSE(chooser->isCapturing());
  EXPECT_FALSE(store.contains(DictationKey::setting));

  QTest::mouseClick(chooser->captureButton(), Qt::LeftButton);
  // The stored name follows the keysym (0xffea, Alt_R) although Qt's code here is Key_AltGr. A
  // successful choice also clears the hint left by the refused letter, moves the list to the new
  // key and restores the button's label.
  press(altRight, Qt::Key_AltGr);
  EXPECT_FALSE(chooser->isCapturing());
  EXPECT_EQ(store.string(DictationKey::setting), "Alt_R");
  EXPECT_EQ(chooser->list()->currentText(), "Right Alt");
  EXPECT_FALSE(chooser->hint()->isVisible());
  EXPECT_EQ(chooser->captureButton()->text(), "Press to choose");
}

TEST(DictationKey, NamesChoosableKeysAndTheKeyInUse) {
  EXPECT_EQ(HotkeyNames::displayName("Control_R"), "Right Ctrl");
  EXPECT_EQ(HotkeyNames::displayName("XF86Fn"), "Fn");
  EXPECT_EQ(HotkeyNames::displayName("Hyper_R"), "Right Hyper");
  // Function keys are split by number: F13 and F35 can be chosen, F1 and F12 cannot.
  for (const char* yes : {"Control_R", "Alt_R", "ISO_Level3_Shift", "Menu", "F13", "F35", "XF86Fn"})
    EXPECT_TRUE(DictationKey::isChoosable(yes)) << yes;
  for (const char* no : {"a", "space", "Escape", "Caps_Lock", "F1", "F12", "Return", "Left", ""})
    EXPECT_FALSE(DictationKey::isChoosable(no)) << no;

  testing::TempFolder folder{"orv-dictation-key-use"};
  SettingsStore settings{folder.path() / "settings.json"};
  auto keyboard = [](std::set<std::string> keys) {
    return [keys](const std::string& k) { return keys.count(k) > 0; };
  };
  // With nothing stored, the Fn key wins where the keyboard has one, otherwise Control_R is used.
  // A stored key the keyboard has beats both: Menu is taken although XF86Fn is there too. Once
  // Menu is missing the answer is Control_R, even for a keyboard that reports XF86Fn alone.
  EXPECT_EQ(DictationKey::effective(settings, keyboard({"Control_R"})), "Control_R");
  EXPECT_EQ(DictationKey::effective(settings, keyboard({"XF86Fn", "Control_R"})), "XF86Fn");
  settings.set(DictationKey::setting, std::string("Menu"));
  EXPECT_EQ(DictationKey::effective(settings, keyboard({"XF86Fn", "Menu"})), "Menu");
  // A chosen key the keyboard lacks falls back as the key monitor does.
  EXPECT_EQ(DictationKey::effective(settings, keyboard({"XF86Fn"})), "Control_R");
}

// On KDE Plasma the page shows the shortcuts the desktop bound and where they change, and no X
// key chooser (a lone Right Ctrl is no global shortcut there).
TEST_F(DictationKeyChooserTest, OnKdeThePageShowsTheDesktopsShortcutsAndWhereToChangeThem) {
  int configured = 0;
  PortalKeysStatus bound;
  bound.state = PortalKeysStatus::State::bound;
  bound.shortcuts = PortalChordKeys::shortcuts();
  // Each shortcut gets a description made from the last letter of its preferred trigger, so
  // dictation reads "Ctrl+Alt+D". The undo shortcut gets none, which the page has to show as "Not
  // bound".
  for (auto& s : bound.shortcuts)
    s.triggerDescription =
        s.id == "undo"
            ? ""
            : "Ctrl+Alt+" + std::string(1, char(std::toupper(s.preferredTrigger.back())));
  // The page was already built in SetUp, so these calls test that an open page follows a change of
  // route. The text is therefore awaited, for up to 5000 ms, before the rest is checked.
  DesktopKeys::setRoute(DesktopKeys::Route::portal, "KDE Plasma");
  DesktopKeys::setPortal(bound);
  DesktopKeys::setPortalActions([] {}, [&] { ++configured; });
  auto* page = pane->findChild<HotkeySettingsView*>();
  ASSERT_NE(page, nullptr);
  QLabel* text = page->keyRow()->descriptionLabel();
  ASSERT_TRUE(testing::XvfbSession::waitFor(
      [&] { return text->text().contains("Global shortcuts of KDE Plasma"); }, 5000))
      << text->text().toStdString();
  EXPECT_TRUE(text->text().contains("Dictation: Ctrl+Alt+D"));
  EXPECT_TRUE(text->text().contains("Undo a rewrite: Not bound"));
  EXPECT_TRUE(text->text().contains("Plasma's Shortcuts settings"));
  EXPECT_FALSE(text->text().contains("Right Ctrl"));
  EXPECT_FALSE(chooser->isVisible());
  auto* change = qobject_cast<QPushButton*>(page->changeShortcutsButton());
  ASSERT_NE(change, nullptr);
  EXPECT_TRUE(change->isVisible());
  // The first switch's hint names the desktop's shortcut, not an X key.
  EXPECT_TRUE(testing::rendersSomething(*pane, "keyboard-page-kde-shortcuts"));
  // The button must reach the second of the two portal actions, the one that counts.
  change->click();
  EXPECT_EQ(configured, 1);

  // The portal went away: said plainly, with the command form to bind instead.
  PortalKeysStatus gone;
  gone.state = PortalKeysStatus::State::failed;
  gone.error = ShortcutsPortalError::portalGone;
  DesktopKeys::setPortal(gone);
  ASSERT_TRUE(
      testing::XvfbSession::waitFor([&] { return text->text().contains("went away"); }, 5000));
  EXPECT_TRUE(text->text().contains("orvindle-key hands-free"));
  EXPECT_FALSE(change->isVisible());
  // The route and portal status are shared through static calls, not held by the fixture, so they
  // are put back here. The chooser coming back shows that the page follows this change too.
  DesktopKeys::reset();
  ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return chooser->isVisible(); }, 5000));
}

// On GNOME before 48 the page says the key works through the custom shortcut it found, and
// how to add one while there is none.
TEST_F(DictationKeyChooserTest, OnGnomeThePageShowsTheCustomShortcutThatWorks) {
  // The reader holds a reference to this local string, so it must not be called once the test has
  // ended.
  std::string found;
  DesktopKeys::setCustomShortcutReader([&] { return found; });
  DesktopKeys::setRoute(DesktopKeys::Route::compositorBinding, "GNOME");
  auto* page = pane->findChild<HotkeySettingsView*>();
  ASSERT_NE(page, nullptr);
  QLabel* text = page->keyRow()->descriptionLabel();
  ASSERT_TRUE(testing::XvfbSession::waitFor(
      [&] { return text->text().contains("orvindle-key hands-free"); }, 5000))
      << text->text().toStdString();
  EXPECT_TRUE(text->text().contains("Dictation, hands-free: Not bound"));
  found = "Ctrl+Alt+D";
  // Changing the string tells the page nothing by itself. The test sets the same route again and
  // then waits for the new text.
  DesktopKeys::setRoute(DesktopKeys::Route::compositorBinding, "GNOME");
  ASSERT_TRUE(testing::XvfbSession::waitFor(
      [&] { return text->text().contains("your custom shortcut, Ctrl+Alt+D"); }, 5000))
      << text->text().toStdString();
  EXPECT_TRUE(text->text().contains("Dictation, hands-free: Ctrl+Alt+D"));
  EXPECT_FALSE(text->text().contains("Right Ctrl"));
  // The rows say what the key is here: a press of the shortcut, not a double tap of a key.
  QStringList all;
  // findChildren also returns hidden labels and those nested deeper, so the wrong phrases below
  // must be absent from the whole page, not just from what is on screen.
  for (QLabel* label : page->findChildren<QLabel*>())
    all << label->text();
  const QString texts = all.join("\n");
  EXPECT_TRUE(texts.contains("Press Ctrl+Alt+D (GNOME's custom shortcut) to start a take"))
      << texts.toStdString();
  EXPECT_TRUE(texts.contains("cleanup pass for Ctrl+Alt+D dictations")) << texts.toStdString();
  for (const char* wrong : {"Double-tap", "Right Ctrl", "orvindle --key"})
    EXPECT_FALSE(texts.contains(wrong)) << wrong;
  EXPECT_TRUE(testing::rendersSomething(*pane, "keyboard-page-gnome-custom-shortcut"));
  DesktopKeys::reset();
}

} // namespace
} // namespace orv
