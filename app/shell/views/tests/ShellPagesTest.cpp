// The dictation and connected-apps pages on the private X server: the compact layout and the
// fade as the page is resized and scrolled, the keyboard label following its setting, the
// buttons' keys and the settings each row opens, with the real integration registry.
#include "app/design/AppColor.h"
#include "app/design/views/DesktopAppearance.h"
#include "app/design/views/QtTokens.h"
#include "app/design/views/ShellButtonBody.h"
#include "app/integrations/IntegrationManager.h"
#include "app/integrations/WhatsAppPlugin.h"
#include "app/integrations/tests/RecordingIntegrationPlugin.h"
#include "app/shell/MainViewModel.h"
#include "app/shell/views/DesktopConnectedAppsView.h"
#include "app/shell/views/DesktopDictationView.h"
#include "app/shell/views/ServiceIcon.h"
#include "app/testkit/CutLabels.h"
#include "app/testkit/WidgetScreenshot.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/workspace/DesktopEntries.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace orv {
namespace {

using testing::RecordingIntegrationPlugin;
using testing::XvfbSession;

// A fresh folder for each instance, deleted with all its contents when the instance goes. Both
// fixtures declare it as their first member: the settings file's path is built from it, and since
// members are destroyed in reverse order the folder goes after the settings that live in it.
struct Folder {
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-pages-XXXXXX").string();
    // `mkdtemp` replaces the X's inside the buffer it is given and returns that same buffer, so
    // the pattern has to be a writable string of our own, and the result is copied into `path`
    // before the string ends.
    path = mkdtemp(pattern.data());
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

// Sends a whole keystroke, down and up, straight to the widget: neither the X server nor the focus
// decides who gets it, and the handlers have run by the time this returns. Any key but Space
// carries the text of Return.
void press(QWidget& widget, int key) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "\r");
  QApplication::sendEvent(&widget, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "\r");
  QApplication::sendEvent(&widget, &up);
}

class DictationPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    XvfbSession::ensure();
    // Animations must take time here, whatever the desktop says. Setting the reader before each
    // test also undoes the one that the fade test turns to true.
    ReduceMotion::setReader([] { return false; });
  }
  // The events handled after the window shows let the layout for the given size settle, so a test
  // can read heights and compactness right away. The callback counts into this fixture, so a page
  // must not outlive the test that made it.
  std::unique_ptr<DesktopDictationView> page(int width, int height) {
    auto view = std::make_unique<DesktopDictationView>([this] { ++opened; }, settings, clock);
    view->resize(width, height);
    view->show();
    XvfbSession::waitFor([&] { return view->isVisible(); });
    QApplication::processEvents();
    return view;
  }
  // Moves the manual clock by a full animation and only then has the view advance, so that a
  // running animation reaches its end value without any real waiting.
  void settle(DesktopDictationView& view) {
    clock.advanceSeconds(DesktopDictationView::animationSeconds);
    view.advanceAnimations();
    QApplication::processEvents();
  }

  Folder folder;
  SettingsStore settings{folder.path / "settings.json"};
  ManualClock clock;
  int opened = 0;
};

TEST_F(DictationPageTest, TurnsCompactWhenShorterAndFullOnlyAtTheLastFullHeight) {
  auto view = page(1000, 2000);
  EXPECT_FALSE(view->isCompact());
  // Taken while the layout is full, as the threshold for every resize below. The floor of 300
  // keeps the heights derived from it, down to 100 less, sensible for a window.
  const double natural = view->naturalHeight();
  ASSERT_GT(natural, 300);
  EXPECT_EQ(view->viewportHeight(), 2000);
  EXPECT_EQ(view->scrollRemaining(), 0);

  view->resize(1000, static_cast<int>(natural) - 100);
  QApplication::processEvents();
  EXPECT_TRUE(view->isCompact());
  // The threshold has to survive the compact layout. Were it measured again there, it would drop
  // to the smaller content's height: with 700 in full and 500 compact, a 600-high page would turn
  // full, not fit, and turn compact again.
  EXPECT_EQ(view->naturalHeight(), natural) << "measured only in the full layout";
  settle(*view);
  EXPECT_EQ(view->compactProgress(), 1.0);

  // Taller than the compact content but not than the full layout: stays compact.
  view->resize(1000, static_cast<int>(natural) - 1);
  QApplication::processEvents();
  EXPECT_TRUE(view->isCompact());

  view->resize(1000, static_cast<int>(natural));
  QApplication::processEvents();
  EXPECT_FALSE(view->isCompact());
  // Stops part of the way through the animation back from 1 to 0. This needs `animationSeconds` to
  // be longer than 0.11; with a shorter one the progress would already be 0 and the next check
  // would fail.
  clock.advanceSeconds(0.11);
  view->advanceAnimations();
  EXPECT_GT(view->compactProgress(), 0.0);
  EXPECT_LT(view->compactProgress(), 1.0);
  settle(*view);
  EXPECT_EQ(view->compactProgress(), 0.0);
  EXPECT_EQ(view->naturalHeight(), natural);
}

TEST_F(DictationPageTest, TheBottomFadesWhileMoreLiesBelowAndNotAtTheEnd) {
  // Low enough that the content overflows by more than the 8 pixels at which the fade begins.
  auto view = page(900, 400);
  EXPECT_GT(view->scrollRemaining(), 8);
  settle(*view);
  EXPECT_EQ(view->fadeOpacity(), 1.0);

  QScrollBar* bar = view->scrollArea()->verticalScrollBar();
  // Leaves exactly the limit below the view: with a maximum of 300 the bar stands at 292, and 300
  // - 292 = 8. The fade needs more than that.
  bar->setValue(bar->maximum() - 8);
  QApplication::processEvents();
  EXPECT_EQ(view->scrollRemaining(), 8);
  settle(*view);
  EXPECT_EQ(view->fadeOpacity(), 0.0) << "exactly 8 hides the fade";

  // Switched while the page is already up, so the view has to ask for the preference as it changes
  // the fade. There is no `settle` after it: the clock stands still and the opacity must jump from
  // 0 to 1 by itself.
  ReduceMotion::setReader([] { return true; });
  bar->setValue(0);
  QApplication::processEvents();
  EXPECT_EQ(view->fadeOpacity(), 1.0) << "reduce motion shows it at once";
}

TEST_F(DictationPageTest, TheKeyboardLabelFollowsTheSettingAndTheButtonTakesSpaceAndReturn) {
  auto view = page(1000, 900);
  // Nothing is stored yet, so a missing setting counts as off.
  EXPECT_FALSE(view->keyboardEnabled());
  EXPECT_EQ(view->keyboardStatusText(), "Keyboard shortcut setting: Off");
  settings.set("globalHotkeyEnabled", true);
  QApplication::processEvents();
  EXPECT_EQ(view->keyboardStatusText(), "Keyboard shortcut setting: On");
  settings.set("globalHotkeyEnabled", false);
  QApplication::processEvents();
  EXPECT_EQ(view->keyboardStatusText(), "Keyboard shortcut setting: Off");

  ShellButtonBody& button = *view->keyboardSettingsButton();
  button.setFocus();
  // Each keystroke may open the settings once only. Acting on both the press and the release would
  // make these two keystrokes count 4 instead of 2.
  press(button, Qt::Key_Space);
  press(button, Qt::Key_Return);
  EXPECT_EQ(opened, 2);
  button.click();
  EXPECT_EQ(opened, 3);
}

TEST_F(DictationPageTest, TheShortcutsNameTheConfiguredKeysAsTheSettingChanges) {
  // Stored before the page exists, to check the names it starts with; the later change to
  // `Control_R` checks that a page already shown follows.
  settings.set("hotkeyFnKey", std::string("XF86Fn"));
  auto view = page(1000, 900);
  EXPECT_EQ(view->gestureKeyCaps(),
            (QStringList{"Fn", "Fn  Fn", "Fn  Space", "Alt  Fn", "Fn  M", "Super  Fn"}));
  // Gathers the labels afresh at each call, at any depth of the page, so the checks after the
  // setting changes do not read old texts.
  auto texts = [&] {
    QStringList all;
    for (QLabel* label : view->findChildren<QLabel*>())
      all << label->text();
    return all.join("\n");
  };
  EXPECT_TRUE(texts().contains("Hold Super and press Fn."));
  EXPECT_TRUE(texts().contains("Ctrl Alt Z undoes it, Ctrl Alt T teaches it"));
  settings.set("hotkeyFnKey", std::string("Control_R"));
  QApplication::processEvents();
  EXPECT_EQ(view->gestureKeyCaps().first(), "Right Ctrl");
  EXPECT_EQ(view->gestureKeyCaps().last(), "Super  Right Ctrl");
  EXPECT_TRUE(texts().contains("Hold Right Ctrl while speaking."));
  // No key names or symbols of a Mac keyboard may appear. The comparison minds the case because
  // "fn" is barred while "Fn" is a proper name for the key here.
  for (const char* mac : {"\u2318", "\u2325", "Option", "Command", "fn"})
    EXPECT_FALSE(texts().contains(QString::fromUtf8(mac), Qt::CaseSensitive)) << mac;
}

TEST_F(DictationPageTest, DrawsAtFullSizeAndCompact) {
  auto full = page(1440, 900);
  EXPECT_TRUE(testing::rendersSomething(*full, "dictation-page-1440x900"));
  auto compact = page(900, 500);
  // Makes sure that the second picture is of the compact layout and not just of a smaller full
  // one.
  EXPECT_TRUE(compact->isCompact());
  EXPECT_TRUE(testing::rendersSomething(*compact, "dictation-page-900x500"));
}

// Half a 1256-pixel screen, with the sidebar collapsed as the window does below 820: every text
// shows whole, in both themes.
TEST_F(DictationPageTest, AtHalfAScreensWidthEveryTextShowsWhole) {
  // The theme outlives this test's page, so it is put back at the end. The checks in the loop are
  // EXPECTs, which carry on after a failure, so the last line is still reached.
  const bool wasDark = DesktopAppearance::isDark();
  DesktopAppearance appearance;
  for (bool dark : {false, true}) {
    // Applied before the page is made, so each round builds its page in the theme it checks.
    appearance.apply(dark ? ThemePreference::dark : ThemePreference::light);
    auto half = page(628 - int(MainViewModel::collapsedWidth), 900);
    settle(*half);
    EXPECT_EQ(testing::cutLabels(*half), std::vector<std::string>()) << (dark ? "dark" : "light");
    EXPECT_TRUE(testing::rendersSomething(*half, dark ? "dictation-page-628-dark"
                                                      : "dictation-page-628-light"));
  }
  appearance.apply(wasDark ? ThemePreference::dark : ThemePreference::light);
}

TEST(DesktopShellButtonStyle, SelectedPressedFocusedAndDisabled) {
  XvfbSession::ensure();
  const DesktopShellButtonStyle plain{false}, selected{true};
  QColor wash = toQColor(AppColor::accent);
  // The wash is 14% of the accent's own alpha, not a fixed alpha: an opaque accent gives 0.14, one
  // at 0.5 gives 0.07.
  wash.setAlphaF(wash.alphaF() * 0.14);
  EXPECT_EQ(selected.backgroundColor(true), wash) << "a press keeps the selected wash";
  EXPECT_EQ(selected.backgroundColor(false), wash);
  EXPECT_EQ(plain.backgroundColor(true), toQColor(AppColor::surfaceTertiary));
  // Only the alpha is compared, as a fully transparent colour draws nothing whatever its other
  // channels hold.
  EXPECT_EQ(plain.backgroundColor(false).alpha(), 0);
  EXPECT_EQ(selected.labelColor(), toQColor(AppColor::accent));
  EXPECT_EQ(plain.labelColor(), toQColor(AppColor::textPrimary));
  EXPECT_EQ(plain.focusColor(true), toQColor(AppColor::textPrimary));
  EXPECT_EQ(plain.focusColor(false).alpha(), 0);
  EXPECT_EQ(selected.opacity(false), 0.5);
  EXPECT_EQ(selected.opacity(true), 1.0);
}

// Runs the page over a real registry whose surroundings are all the test's own: settings and
// applications in a temporary folder, and a manual clock in place of both queues. A test makes the
// registry first and the page second, so the page, which refers to it, is destroyed first.
class ConnectedAppsPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    XvfbSession::ensure();
    std::filesystem::create_directories(folder.path / "applications");
    // The stream is a temporary, closed at the end of the statement, so the entry is fully on disk
    // before anything looks for it.
    std::ofstream(folder.path / "applications" / "io.github.mimbrero.WhatsAppDesktop.desktop")
        << "[Desktop Entry]\nType=Application\nName=WhatsApp\nExec=whatsapp\n";
    settings.set(IntegrationManager::legacyGoogleCleanupKey, true);
    environment.defaults = &settings;
    // Both queues are the one manual clock, so work posted to either waits until a test calls
    // `runPending` and then runs on the test's own thread. The environment holds plain pointers to
    // the fixture's members and owns none of them.
    environment.main = &clock;
    environment.background = &clock;
    const auto apps = folder.path / "applications";
    // Looks only at the test's folder, so the applications installed on the machine play no part.
    // The path is captured by copy, and each call reads the folder anew.
    environment.desktopEntries = [apps] { return DesktopEntries({apps}); };
  }
  // The order of the plugins matters: the icon checks find Notion at index 2 and WhatsApp at 3.
  // The first three are recording doubles in a fixed state, one for each status text; WhatsApp is
  // the real plugin.
  std::unique_ptr<IntegrationManager> registry(bool withPlugins = true) {
    return std::make_unique<IntegrationManager>(
        environment, [withPlugins](const IntegrationEnvironment& e) {
          std::vector<std::shared_ptr<IntegrationPlugin>> plugins;
          if (!withPlugins)
            return plugins;
          plugins.push_back(std::make_shared<RecordingIntegrationPlugin>(
              "gmail", IntegrationCategory::email, IntegrationConnectionState::connected, "Gmail"));
          plugins.push_back(std::make_shared<RecordingIntegrationPlugin>(
              "outlook_email", IntegrationCategory::email, IntegrationConnectionState::error,
              "Outlook"));
          plugins.push_back(std::make_shared<RecordingIntegrationPlugin>(
              "notion_export", IntegrationCategory::exportData,
              IntegrationConnectionState::disconnected, "Notion"));
          plugins.push_back(std::make_shared<WhatsAppPlugin>(e));
          return plugins;
        });
  }
  std::unique_ptr<DesktopConnectedAppsView> page(IntegrationManager& manager, int width = 1000,
                                                 int height = 900) {
    auto view = std::make_unique<DesktopConnectedAppsView>(
        manager, [this](SettingsCategory category, std::optional<std::string> section) {
          opened.emplace_back(category, section);
        });
    view->resize(width, height);
    view->show();
    XvfbSession::waitFor([&] { return view->isVisible(); });
    return view;
  }
  // Finds a row by its object name, the prefix plus the plugin's id. A missing row gives a text
  // that matches no status, so the comparison fails with a readable message instead of a null
  // pointer.
  static QString statusOf(QWidget& view, const char* id) {
    auto* row = view.findChild<QWidget*>(QString("pluginRow_") + id);
    return row ? row->findChild<QLabel*>("status")->text() : QString("(no row)");
  }

  Folder folder;
  SettingsStore settings{folder.path / "settings.json"};
  ManualClock clock;
  IntegrationEnvironment environment;
  std::vector<std::pair<SettingsCategory, std::optional<std::string>>> opened;
};

TEST_F(ConnectedAppsPageTest, RowsShowStatusDescriptionAndManageOnlyForMailAndCalendars) {
  auto manager = registry();
  auto view = page(*manager);
  EXPECT_EQ(statusOf(*view, "gmail"), "Connected");
  EXPECT_EQ(statusOf(*view, "outlook_email"), "Error");
  EXPECT_EQ(statusOf(*view, "notion_export"), "Not Connected");
  EXPECT_EQ(statusOf(*view, "whatsapp"), "Not Connected");

  auto* gmail = view->findChild<QWidget*>("pluginRow_gmail");
  ASSERT_NE(gmail->findChild<ShellButtonBody*>("manage"), nullptr);
  EXPECT_EQ(gmail->findChild<ShellButtonBody*>("manage")->accessibleName(), "Manage Gmail");
  // Searched without a name, so a button of any kind in this row fails the check, not just one
  // called "manage".
  EXPECT_EQ(view->findChild<QWidget*>("pluginRow_notion_export")->findChild<ShellButtonBody*>(),
            nullptr);
  EXPECT_EQ(view->findChild<QWidget*>("pluginRow_whatsapp")->findChild<ShellButtonBody*>(),
            nullptr);

  // The description is compared with the plugin's own, so rewording it there does not break this
  // test.
  QStringList whatsAppTexts;
  for (auto* label : view->findChild<QWidget*>("pluginRow_whatsapp")->findChildren<QLabel*>())
    whatsAppTexts << label->text();
  EXPECT_TRUE(
      whatsAppTexts.contains(QString::fromStdString(manager->plugin("whatsapp")->description())));

  // The WhatsApp picture is ours; an id without one draws its symbol at half the size.
  auto icons = view->findChildren<ServiceIcon*>();
  // An ASSERT, as the lines below index into the list; a shorter one must stop the test here.
  ASSERT_EQ(icons.size(), 4);
  EXPECT_FALSE(icons[3]->assetImage().isNull());
  EXPECT_TRUE(icons[2]->assetImage().isNull());
  EXPECT_EQ(icons[2]->glyphPoints(), 25);
}

TEST_F(ConnectedAppsPageTest, EachActionOpensItsSettingsByClickSpaceOrReturn) {
  auto manager = registry();
  auto view = page(*manager);
  // Its plugin is in the error state, and managing it must still work.
  auto* outlookManage =
      view->findChild<QWidget*>("pluginRow_outlook_email")->findChild<ShellButtonBody*>("manage");
  outlookManage->setFocus();
  press(*outlookManage, Qt::Key_Return);
  auto* agent = view->findChild<ShellButtonBody*>("settingsRow_AI agent");
  EXPECT_EQ(agent->accessibleName(), "Open AI agent settings");
  press(*agent, Qt::Key_Space);
  view->findChild<ShellButtonBody*>("settingsRow_Contacts")->click();

  using Opened = std::pair<SettingsCategory, std::optional<std::string>>;
  // The order is that of the three actions. Outlook opens the section of its category, "Email",
  // not one of its own name, and the agent row passes no section at all.
  EXPECT_EQ(opened, (std::vector<Opened>{{SettingsCategory::plugins, "Email"},
                                         {SettingsCategory::agent, std::nullopt},
                                         {SettingsCategory::plugins, "Contacts"}}));
}

TEST_F(ConnectedAppsPageTest, ConnectingWhatsAppShowsConnectedFromTheRegistrysNotice) {
  auto manager = registry();
  auto view = page(*manager);
  bool done = false;
  manager->connect(manager->plugin("whatsapp"), [&] { done = true; });
  // One step of connecting may queue the next, so the clock is run in rounds until the callback
  // comes. The limit of 10 turns a connection that never completes into a failure instead of a
  // hang.
  for (int i = 0; i < 10 && !done; ++i)
    clock.runPending();
  ASSERT_TRUE(done);
  // The callback may come before the registry's notice has reached the page; one more round
  // delivers what is still queued.
  clock.runPending();
  EXPECT_EQ(statusOf(*view, "whatsapp"), "Connected");
}

TEST_F(ConnectedAppsPageTest, AnEmptyRegistryKeepsTheHeaderAndTheSettingsRows) {
  auto manager = registry(false);
  auto view = page(*manager);
  // The card itself must still be there, since it is searched for icons; having none in it shows
  // that no plugin row was made.
  EXPECT_TRUE(view->findChild<QWidget*>("pluginsCard")->findChildren<ServiceIcon*>().isEmpty());
  EXPECT_NE(view->findChild<ShellButtonBody*>("settingsRow_AI agent"), nullptr);
  EXPECT_NE(view->findChild<ShellButtonBody*>("settingsRow_Contacts"), nullptr);
}

TEST_F(ConnectedAppsPageTest, DrawsAtFullSizeAndSmall) {
  auto manager = registry();
  auto full = page(*manager, 1440, 900);
  EXPECT_TRUE(testing::rendersSomething(*full, "connected-apps-1440x900"));
  // The first page is still open, so two pages share one registry here.
  auto small = page(*manager, 900, 500);
  EXPECT_TRUE(testing::rendersSomething(*small, "connected-apps-900x500"));
}

} // namespace
} // namespace orv
