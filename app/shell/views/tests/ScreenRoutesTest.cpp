// Every built screen opened from the running application as a user opens it: the application's
// own window, container and services, the settings selector's rows, the sidebar, the note
// screen's way to the connected apps and the Recording menu, each with one effect of the screen.
#include "EdsEventTitles.h"
#include "ShellAppFixture.h"
#include "app/testkit/XvfbSession.h"

#include "app/backend/BackendBaseURL.h"
#include "app/backend/KeychainManager.h"
#include "app/design/views/DesignAlert.h"
#include "app/design/views/ShellButtonBody.h"
#include "app/dictation/corrections/PersonalCorrections.h"
#include "app/dictation/destination/AppStyleGuide.h"
#include "app/integrations/IntegrationManager.h"
#include "app/integrations/OAuthProviders.h"
#include "app/integrations/views/CalendarEventSheet.h"
#include "app/notch/NotchMomentController.h"
#include "app/notes/detail/views/NoteDetailView.h"
#include "app/notes/detail/views/NoteToolbarIconButton.h"
#include "app/notes/recording/FullScreenRecordingFlow.h"
#include "app/notes/recording/RecordingReformatter.h"
#include "app/notes/recording/TemplateManager.h"
#include "app/notes/recording/views/CustomiseSheet.h"
#include "app/notes/recording/views/FinishedRecordingEditor.h"
#include "app/notes/recording/views/FullScreenRecordingView.h"
#include "app/notes/recording/views/RecordingActionButton.h"
#include "app/notes/recording/views/RecordingIconButton.h"
#include "app/settings/FormattingRules.h"
#include "app/settings/SettingsViewState.h"
#include "app/settings/views/CorrectionLearningSettingsSection.h"
#include "app/settings/views/CustomDictionaryView.h"
#include "app/settings/views/FormattingRulesView.h"
#include "app/settings/views/HotkeySettingsView.h"
#include "app/settings/views/PillSegmentedControl.h"
#include "app/settings/views/SettingsView.h"
#include "app/settings/views/SoftButton.h"
#include "app/shell/DIContainer.h"
#include "app/shell/views/DesktopConnectedAppsView.h"
#include "app/shell/views/MainView.h"
#include "app/shell/views/MainWindow.h"
#include "app/shell/views/OrvindleMacApp.h"
#include "app/shell/views/RootView.h"
#include "app/state/KeychainSessionTokenStore.h"
#include "app/styles/views/AppStyleGuidesView.h"
#include "app/styles/views/AppTileButton.h"
#include "app/styles/views/AppTileDetailPanel.h"
#include "app/styles/views/AppToneControl.h"
#include "app/styles/views/PersonalStyleSettingsSection.h"
#include "app/testkit/ShellDoubles.h"
#include "base/NotificationCenter.h"
#include "base/SettingsStore.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/calendar/tests/PrivateEds.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "platform/network/NetworkMonitor.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace orv;
using namespace orv::testing;

namespace {

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The application signed in on its main window, with the process's standard settings: what a
// page writes there is what a take reads. The process's shared secrets are the test's own: no
// test reaches the desktop's keyring.
class ScreenRoutesTest : public ShellAppFixture {
protected:
  void SetUp() override {
    ShellAppFixture::SetUp();
    makeParts(standardSettings());
    SecretStore::installShared(&sharedSecrets);
  }
  void TearDown() override {
    ShellAppFixture::TearDown(); // the application first: it reads the shared secrets
    SecretStore::installShared(nullptr);
  }
  static SettingsStore& standardSettings() { return SettingsStore::standard(); }

  MainView& signIn() {
    app = std::make_unique<OrvindleMacApp>(std::vector<std::string>{"orvindle", "--ui-snapshot"},
                                           OrvindleMacApp::Services{&standardSettings(),
                                                                    cache.get(), tokens.get(),
                                                                    &backend, bridge.get()});
    app->start();
    EXPECT_TRUE(waitFor([&] { return !app->window().rootView()->isInitializing(); }));
    User ada;
    ada.id = 8, ada.email = "ada@example.com", ada.name = "Ada";
    app->appState().establishSession(ada);
    QApplication::processEvents();
    auto* main = qobject_cast<MainView*>(app->window().rootView()->content());
    EXPECT_NE(main, nullptr);
    return *main;
  }
  // Opens Settings with its command, then the section through its row of the selector.
  SettingsView& openSection(MainView& main, const std::string& id) {
    if (!main.settingsView()) {
      app->window().settingsAction()->trigger();
      QApplication::processEvents();
    }
    SettingsView* pane = main.settingsView();
    EXPECT_NE(pane, nullptr);
    const auto& sections = SettingsViewState::sections();
    for (size_t i = 0; i < sections.size(); ++i)
      if (sections[i].id == id) {
        EXPECT_EQ(pane->sectionSelector()->segment(int(i))->text().toStdString(),
                  sections[i].label);
        pane->sectionSelector()->segment(int(i))->click();
      }
    QApplication::processEvents();
    EXPECT_EQ(main.settingsView(), pane); // the same pane, a new page
    return *pane;
  }
  static std::string pageName(SettingsView& pane) {
    return pane.page()->objectName().toStdString();
  }

  ScriptedAccountBackend backend;
  ScriptedSecretStore sharedSecrets;
};

} // namespace

TEST_F(ScreenRoutesTest, CtrlCommaInTheWindowOpensSettings) {
  MainView& main = signIn();
  app->window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app->window()));
  QTest::keyClick(&app->window(), Qt::Key_Comma, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_NE(main.settingsView(), nullptr);
  EXPECT_EQ(app->appState().selectedSidebarItem(), SidebarItem::settings);
}

TEST_F(ScreenRoutesTest, AppsRowShowsTheTilesTheToneAndYourWordsWhichReturns) {
  MainView& main = signIn();
  SettingsView& pane = openSection(main, "apps");
  EXPECT_EQ(pageName(pane), "settingsPage-writingStyle");
  auto* guides = pane.page()->findChild<AppStyleGuidesView*>();
  ASSERT_NE(guides, nullptr);
  EXPECT_NE(pane.page()->findChild<PersonalStyleSettingsSection*>(), nullptr);

  // A tile opens its panel; its tone control writes the destination's tone.
  auto tiles = guides->tileButtons();
  ASSERT_FALSE(tiles.empty());
  tiles.front()->click();
  QApplication::processEvents();
  ASSERT_NE(guides->panel(), nullptr);
  auto* tone = guides->panel()->findChild<AppToneControl*>();
  ASSERT_NE(tone, nullptr);
  EXPECT_FALSE(standardSettings().contains(AppStyleGuide::toneKey));
  const int next = tone->slider()->value() == 4 ? 0 : 4;
  tone->slider()->setValue(next);
  EXPECT_TRUE(standardSettings().contains(AppStyleGuide::toneKey));

  // Your Words opens from its row and its back control, named for Apps, returns there.
  auto* open = pane.page()->findChild<QAbstractButton*>("openYourWords");
  ASSERT_NE(open, nullptr);
  open->click();
  QApplication::processEvents();
  EXPECT_EQ(pageName(pane), "settingsPage-customDictionary");
  auto* words = qobject_cast<CustomDictionaryView*>(pane.page());
  ASSERT_NE(words, nullptr);
  auto* back = words->findChild<QAbstractButton*>("yourWordsBack");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->text(), QString::fromUtf8("\u2039  Apps"));
  back->click();
  QApplication::processEvents();
  EXPECT_EQ(pageName(pane), "settingsPage-writingStyle");
  EXPECT_EQ(pane.selectedSectionId(), "apps");
}

TEST_F(ScreenRoutesTest, TeachMyVoiceOpensTheTeachCardBeforeAnyTake) {
  MainView& main = signIn();
  SettingsView& pane = openSection(main, "apps");
  auto* personal = pane.page()->findChild<PersonalStyleSettingsSection*>();
  ASSERT_NE(personal, nullptr);
  ASSERT_NE(NotchMomentController::shared(), nullptr); // made at launch, no take yet
  EXPECT_EQ(NotchMomentController::shared()->panel(), nullptr);
  ASSERT_TRUE(personal->teachButton()->isEnabled());
  personal->teachButton()->click();
  QApplication::processEvents();
  EXPECT_NE(NotchMomentController::shared()->panel(), nullptr);
  ASSERT_TRUE(NotchMomentController::shared()->model().moment.has_value());
  EXPECT_EQ(*NotchMomentController::shared()->model().moment, NotchMoment::teach());
}

TEST_F(ScreenRoutesTest, YourWordsRowSavesACorrectionTheNextTakeApplies) {
  MainView& main = signIn();
  SettingsView& pane = openSection(main, "words");
  EXPECT_EQ(pageName(pane), "settingsPage-customDictionary");
  EXPECT_EQ(pane.selectedSectionId(), "words");
  auto* words = qobject_cast<CustomDictionaryView*>(pane.page());
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(words->findChild<QAbstractButton*>("yourWordsBack"), nullptr)
      << "its own section has nowhere to go back to";
  EXPECT_EQ(PersonalCorrections::apply("lunch with shivon"), "lunch with shivon");
  words->correctionSourceField()->setText("shivon");
  words->correctionTargetField()->setText("Siobhan");
  words->saveButton()->click();
  QApplication::processEvents();
  ASSERT_EQ(words->corrections().size(), 1u);
  // A take's transcript is corrected from the standard store the page wrote.
  EXPECT_EQ(PersonalCorrections::apply("lunch with shivon"), "lunch with Siobhan");
}

// Picking a theme redraws Appearance in the new colours where the user had scrolled it.
TEST_F(ScreenRoutesTest, PickingAThemeKeepsAppearanceWhereItWasScrolled) {
  MainView& main = signIn();
  app->window().resize(960, 520);
  QApplication::processEvents();
  SettingsView& pane = openSection(main, "appearance");
  auto bar = [&] {
    SettingsView* shown = main.settingsView();
    auto* area = shown ? shown->findChild<QScrollArea*>("settingsPageArea") : nullptr;
    return area ? area->verticalScrollBar() : nullptr;
  };
  ASSERT_NE(bar(), nullptr);
  ASSERT_GT(bar()->maximum(), 0) << "the page must scroll for this test";
  for (const char* theme : {"themeOption-light", "themeOption-dark", "themeOption-light"}) {
    bar()->triggerAction(QAbstractSlider::SliderToMaximum); // as the user scrolls to the end
    const int scrolled = bar()->value();
    auto* option = main.settingsView()->page()->findChild<QAbstractButton*>(theme);
    ASSERT_NE(option, nullptr) << theme;
    option->click();
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(pageName(*main.settingsView()), "settingsPage-appearance");
    EXPECT_EQ(bar()->value(), scrolled) << theme;
  }
}

TEST_F(ScreenRoutesTest, KeyboardRowHoldsTheLearnedSpellingsWithTheirExcludedApps) {
  MainView& main = signIn();
  SettingsView& pane = openSection(main, "keyboard");
  EXPECT_EQ(pageName(pane), "settingsPage-hotkey");
  EXPECT_NE(pane.page()->findChild<HotkeySettingsView*>(), nullptr);
  auto* learning = pane.page()->findChild<CorrectionLearningSettingsSection*>();
  ASSERT_NE(learning, nullptr);
  // No learner reads fields back in this version: the switch says so, on screen and by name.
  ASSERT_NE(learning->availabilityLabel(), nullptr);
  EXPECT_TRUE(learning->availabilityLabel()->isVisible());
  EXPECT_EQ(learning->availabilityLabel()->text(), "Not available yet");
  EXPECT_TRUE(learning->enabledSwitch()->accessibleDescription().startsWith("Not available yet"));
  if (!learning->enabledSwitch()->isChecked())
    learning->enabledSwitch()->click();
  EXPECT_EQ(standardSettings().boolean("correctionLearningEnabled"), true);
  EXPECT_FALSE(learning->excluded().empty()); // the password managers from the start
  EXPECT_EQ(learning->rows().size(), learning->excluded().size());
}

TEST_F(ScreenRoutesTest, FormattingRowAddsARuleSavedInTheRulesFile) {
  MainView& main = signIn();
  SettingsView& pane = openSection(main, "formatting");
  EXPECT_EQ(pageName(pane), "settingsPage-formattingRules");
  auto* rules = pane.page()->findChild<FormattingRulesView*>();
  ASSERT_NE(rules, nullptr);
  ASSERT_NE(rules->emailPlaces(), nullptr); // the built-in rule's places editor
  rules->addRuleButton()->click();
  rules->newRuleField()->setText("Standups");
  rules->addButton()->click();
  QApplication::processEvents();
  EXPECT_EQ(rules->customCards().size(), 1u);
  const fs::path file = FormattingRules::defaultFileURL();
  EXPECT_EQ(file.filename(), "formatting-rules.json");
  ASSERT_TRUE(waitFor([&] { return readFile(file).find("Standups") != std::string::npos; }));
}

TEST_F(ScreenRoutesTest, PluginsRowSwitchesTheCalendarPluginAndListsItsAccounts) {
  MainView& main = signIn();
  SettingsView& pane = openSection(main, "plugins");
  EXPECT_EQ(pageName(pane), "settingsPage-plugins");
  auto* card = pane.page()->findChild<QWidget*>("pluginCard-Calendar");
  ASSERT_NE(card, nullptr);
  auto* toggle = card->findChild<QAbstractButton*>("pluginSwitch");
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(standardSettings().boolValue("calendarPluginEnabled"));
  toggle->click();
  EXPECT_TRUE(waitFor([&] { return standardSettings().boolValue("calendarPluginEnabled"); }));
  EXPECT_TRUE(waitFor([&] {
    return main.settingsView() &&
           main.settingsView()->page()->findChild<QWidget*>("integrationRow-google_calendar");
  }));

  // This build has no Google client: the row says so and has no switch to start a sign-in.
  auto* row = main.settingsView()->page()->findChild<QWidget*>("integrationRow-google_calendar");
  EXPECT_EQ(row->findChild<QAbstractButton*>("connectionSwitch"), nullptr);
  EXPECT_EQ(row->findChild<QLabel*>("connectionStatus")->text(), "Not set up in this installation");
  EXPECT_EQ(DIContainer::shared().integrationManager().plugin("google_calendar")->connectionState(),
            IntegrationConnectionState::disconnected);
}

// Providers this installation has no sign-in client for (the build's Microsoft mail client is
// empty, its calendar client its placeholder) say so from the start, on the Plug-ins page and on
// Connected apps, and offer no switch that could only fail.
TEST_F(ScreenRoutesTest, PluginsWithoutAClientSayTheyAreNotSetUpAndOfferNoSwitch) {
  ASSERT_EQ(OAuthProviders::microsoftCalendarClientId(), "YOUR_MICROSOFT_CLIENT_ID");
  ASSERT_EQ(OAuthProviders::microsoftMailClientId(), "");
  MainView& main = signIn();
  openSection(main, "plugins");
  auto page = [&] { return main.settingsView()->page(); };
  auto showSection = [&](int index, const char* card, const char* row) {
    auto* sections = page()->findChild<PillSegmentedControl*>("pluginSections");
    ASSERT_NE(sections, nullptr);
    sections->segment(index)->click();
    QApplication::processEvents();
    ASSERT_TRUE(waitFor([&] { return page()->findChild<QWidget*>(card) != nullptr; }));
    auto* on = page()->findChild<QWidget*>(card)->findChild<QAbstractButton*>("pluginSwitch");
    ASSERT_NE(on, nullptr);
    if (!on->isChecked())
      on->click();
    ASSERT_TRUE(waitFor([&] { return page()->findChild<QWidget*>(row) != nullptr; }));
  };
  struct Case {
    int section;
    const char* card;
    const char* row;
    const char* id;
    const char* why;
  };
  const Case cases[] = {
      {1, "pluginCard-Email", "integrationRow-outlook_email", "outlook_email",
       "Outlook Email can't be connected: this installation of Orvindle has no sign-in set up "
       "for it."},
      {0, "pluginCard-Calendar", "integrationRow-microsoft_calendar", "microsoft_calendar",
       "Microsoft Calendar can't be connected: this installation of Orvindle has no sign-in set "
       "up for it."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    showSection(c.section, c.card, c.row);
    QWidget* row = page()->findChild<QWidget*>(c.row);
    EXPECT_EQ(row->findChild<QAbstractButton*>("connectionSwitch"), nullptr);
    auto* status = row->findChild<QLabel*>("connectionStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), "Not set up in this installation");
    EXPECT_EQ(status->toolTip().toStdString(), c.why);
    EXPECT_FALSE(DIContainer::shared().integrationManager().plugin(c.id)->isSetUp());
  }

  // Connected apps says the same of each.
  app->appState().setSelectedSidebarItem(SidebarItem::connectedApps);
  QApplication::processEvents();
  ASSERT_NE(main.pageAbove(), nullptr);
  for (const auto& c : cases) {
    auto* row = main.pageAbove()->findChild<QWidget*>(QString("pluginRow_") + c.id);
    ASSERT_NE(row, nullptr) << c.id;
    EXPECT_EQ(row->findChild<QLabel*>("status")->text(), "Not set up in this installation") << c.id;
  }
}

TEST_F(ScreenRoutesTest, ConnectedAppsFromTheSidebarAndTheNoteScreenLeadToPlugins) {
  MainView& main = signIn();
  auto* row = main.findChild<QAbstractButton*>("row-connectedApps");
  ASSERT_NE(row, nullptr);
  row->click();
  QApplication::processEvents();
  ASSERT_NE(main.pageAbove(), nullptr);
  EXPECT_EQ(main.pageAbove()->objectName(), "connectedAppsPage");
  // Its Contacts row opens the Plug-ins page at Contacts.
  auto* contacts = main.pageAbove()->findChild<ShellButtonBody*>("settingsRow_Contacts");
  ASSERT_NE(contacts, nullptr);
  contacts->click();
  QApplication::processEvents();
  ASSERT_NE(main.settingsView(), nullptr);
  EXPECT_EQ(pageName(*main.settingsView()), "settingsPage-plugins");
  EXPECT_EQ(main.settingsView()->state().pluginSection, "Contacts");

  // The note screen's way to the connected apps.
  Note note;
  note.id = 5, note.userId = 8, note.title = "Standup", note.transcript = "text";
  note.createdAt = "2026-12-01T10:00:00Z", note.workflowType = "meeting";
  app->appState().setNotes({note});
  NotificationCenter::defaultCenter().post("openMeetingNote", 5);
  NoteDetailView* screen = nullptr;
  ASSERT_TRUE(waitFor([&] {
    screen = dynamic_cast<NoteDetailView*>(main.libraryPage()->findChild<QWidget*>("noteDetail"));
    return screen != nullptr;
  }));
  screen->model().openConnectedApps();
  QApplication::processEvents();
  EXPECT_EQ(app->appState().selectedSidebarItem(), SidebarItem::connectedApps);
  ASSERT_NE(main.pageAbove(), nullptr);
  EXPECT_EQ(main.pageAbove()->objectName(), "connectedAppsPage");
}

TEST_F(ScreenRoutesTest, TheContainerHoldsTheNetworkMonitorTheSignInScreensRead) {
  signIn();
  EXPECT_EQ(&DIContainer::shared().networkMonitor(), &NetworkMonitor::shared());
}

namespace {

// The backend's enhance call as a language model would answer it: the calendar question with
// one lunch, a rewrite with a new text and title. The rewrite names what it was asked for (the
// kind of document, or a template), so a screen shows which answer it applied. Without a model
// (`modelless`) it sends every text back as it came, as the backend does.
class EnhanceServer {
public:
  EnhanceServer() {
    server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      auto body = nlohmann::json::parse(req.body, nullptr, false);
      std::string text = body.is_object() ? body.value("text", "") : "";
      std::string prompt = body.is_object() ? body.value("custom_prompt", "") : "";
      std::string pocket = body.is_object() ? body.value("pocket_type", "") : "";
      {
        std::lock_guard lock(mutex_);
        posts_.push_back(req.path);
      }
      if (!req.path.ends_with("/api/enhance")) {
        res.status = 404;
        return;
      }
      nlohmann::json reply{{"enhanced_text", text}};
      if (!modelless && prompt.find("extract calendar event") != std::string::npos)
        reply["enhanced_text"] =
            R"({"hasEvents": true, "events": [{"title": "Lunch with Ann",)"
            R"( "date": "2026-12-19", "startTime": "12:00", "duration": 45}]})";
      else if (!modelless)
        reply = {{"enhanced_text", rewritten(text, pocket, prompt)}, {"title", "Rewritten"}};
      res.set_content(reply.dump(), "application/json");
    });
    server_.Get(".*", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~EnhanceServer() {
    server_.stop();
    thread_.join();
  }
  // The rewrite of a text asked for as `pocket`, or with a template's prompt.
  static std::string rewritten(const std::string& text, const std::string& pocket,
                               const std::string& prompt) {
    if (prompt.starts_with(RecordingReformatter::templatePromptPrefix))
      return "Rewritten with a template: " + text;
    return "Rewritten as " + pocket + ": " + text;
  }
  std::string baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/functions/v1/orvindle-api";
  }
  std::atomic<bool> modelless{false};

  size_t enhanceCalls() {
    std::lock_guard lock(mutex_);
    return size_t(std::count_if(posts_.begin(), posts_.end(),
                                [](const std::string& p) { return p.ends_with("/api/enhance"); }));
  }

private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> posts_;
};

// The enhance server of the desktop routes, one per process: the backend address is chosen
// once per process (BackendBaseURL), so it must be this server's before anything asks for it.
EnhanceServer& processEnhanceServer() {
  static EnhanceServer server;
  return server;
}

// Before the first test of a process that runs any desktop route, whatever runs before them.
class DesktopRoutesBackend : public ::testing::Environment {
public:
  void SetUp() override {
    auto* unit = ::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit->total_test_suite_count(); ++i)
      if (std::string(unit->GetTestSuite(i)->name()) == "ScreenRoutesDesktopTest" &&
          unit->GetTestSuite(i)->should_run())
        ::setenv("ORVINDLE_BACKEND_URL", processEnhanceServer().baseUrl().c_str(), 1);
  }
};
[[maybe_unused]] ::testing::Environment* const desktopRoutesBackend =
    ::testing::AddGlobalTestEnvironment(new DesktopRoutesBackend);

// The desktop's calendars in a private Evolution Data Server and the backend's enhance call,
// reached with a stored session token in secrets of the test's own.
//
// The EDS is the process's (PrivateEds::processWide): the container's calendar store, made once
// per process, keeps its connection, so a bus per test would leave the next test a closed one.
// The events a test finds are those added since it began, whatever ran before it.
class ScreenRoutesDesktopTest : public ScreenRoutesTest {
protected:
  void SetUp() override {
    if (const auto missing = PrivateEds::missingPrograms(); !missing.empty())
      GTEST_SKIP() << "Evolution Data Server is " << missing;
    ScreenRoutesTest::SetUp();
    const std::string display = std::getenv("DISPLAY"); // the private one: the window is there
    std::string failed;
    PrivateEds::processWide(failed);
    ASSERT_EQ(failed, "");
    ::setenv("DISPLAY", display.c_str(), 1);
    ASSERT_EQ(BackendBaseURL::current(), backend.baseUrl());
    backend.modelless = false;
    ASSERT_TRUE(KeychainManager::shared().save("token-1", KeychainManager::tokenKey));
    titlesBefore = edsEventTitles();
    // The calendar plug-in is on, as its switch on the Plug-ins page turns it on, and one note
    // template is stored.
    standardSettings().set("calendarPluginEnabled", true);
    const std::string templates =
        R"([{"id": "8F2C1A4E-5B6D-4E7F-9A0B-000000000001", "name": "Standup", "prompt": )"
        R"("Yesterday, today, blockers", "category": "Work", "createdAt": 5}])";
    standardSettings().set(TemplateManager::storageKey, SettingsStore::Bytes{std::vector<uint8_t>(
                                                            templates.begin(), templates.end())});
  }
  // Waits until the desktop's calendars hold an event this test added; those it added.
  std::vector<std::string> calendarTitles() {
    std::vector<std::string> added;
    waitFor(
        [&] {
          std::vector<std::string> now = edsEventTitles(), before = titlesBefore;
          std::sort(now.begin(), now.end());
          std::sort(before.begin(), before.end());
          added.clear();
          std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                              std::back_inserter(added));
          return !added.empty();
        },
        10000);
    return added;
  }

  std::vector<std::string> titlesBefore;
  EnhanceServer& backend = processEnhanceServer();
  TempFolder fifoFolder{"orv-fifo"};
  std::unique_ptr<PrivatePulseServer> pulse;
  std::unique_ptr<PacedFeeder> feeder;
};

} // namespace

// The Recording menu's "New Recording" (Ctrl+R) over a spoken microphone on a sound server of
// the test's own, "Stop Recording", the finished face's Customise sheet and its calendar events
// written into a private Evolution Data Server.
TEST_F(ScreenRoutesDesktopTest, NewRecordingRecordsStopsAndItsEventLandsInTheDesktopCalendar) {
  // The sound server outlives the application (it is the fixture's): a take's last buffers
  // reach a live server.
  const fs::path fifo = fifoFolder.path() / "speech.fifo";
  pulse = std::make_unique<PrivatePulseServer>(std::vector<std::string>{
      "module-pipe-source source_name=speech rate=22050 channels=1 format=s16le file=" +
          fifo.string(),
      "module-null-sink sink_name=speakers"});
  ASSERT_EQ(pulse->pactl("set-default-source speech"), 0);
  ::setenv("PULSE_SERVER", pulse->address().c_str(), 1);
  feeder = std::make_unique<PacedFeeder>(
      fifo, speak("lunch with Ann tomorrow at noon", fifoFolder.path()));

  MainView& main = signIn();
  app->window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app->window()));
  QTest::keyClick(&app->window(), Qt::Key_R, Qt::ControlModifier);
  ASSERT_TRUE(waitFor([&] { return main.recordingView() != nullptr; }, 5000));
  auto* screen = dynamic_cast<FullScreenRecordingView*>(main.recordingView());
  ASSERT_NE(screen, nullptr);
  auto& flow = screen->flow();
  using Kind = RecordingState::Kind;
  ASSERT_TRUE(waitFor([&] { return !flow.recordingState().is(Kind::starting); }, 15000));
  ASSERT_TRUE(flow.recordingState().is(Kind::recording)) << flow.recordingState().message;
  std::string outputs;
  pulse->pactl("list short source-outputs", &outputs);
  EXPECT_NE(outputs.find("\t"), std::string::npos) << outputs; // the microphone is read
  waitFor([] { return false; }, 3000);

  // Closing the running recording asks first, and the recording goes on under the question:
  // Cancel (after the close button) and Escape (after a click on an empty spot) keep it.
  auto question = [&] { return app->window().findChild<DesignAlert*>("discardRecording"); };
  auto asked = [&] { return question() && question()->isVisible(); };
  QTest::mouseClick(screen->recordingCloseButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor(asked, 5000));
  EXPECT_EQ(question()->title(), "Discard this recording?");
  const double askedAt = flow.displayedTime();
  ASSERT_TRUE(waitFor([&] { return flow.displayedTime() >= askedAt + 2; }, 10000));
  if (const char* dir = std::getenv("ORV_RECORDING_PNG_DIR"))
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString(dir) +
                                                         "/desktop-discard-question.png");
  question()->findChild<QAbstractButton*>("cancel")->click();
  ASSERT_TRUE(waitFor([&] { return !question(); }, 5000));
  const QPoint empty(screen->width() / 2, screen->height() - 10); // below the stop button
  QWidget* under = screen->childAt(empty);
  QTest::mouseClick(under ? under : screen, Qt::LeftButton, {},
                    (under ? under : screen)->mapFrom(screen, empty));
  ASSERT_TRUE(waitFor(asked, 5000));
  QTest::keyClick(question(), Qt::Key_Escape);
  ASSERT_TRUE(waitFor([&] { return !question(); }, 5000));
  EXPECT_EQ(main.recordingView(), screen);
  ASSERT_TRUE(flow.recordingState().is(Kind::recording));
  outputs.clear();
  pulse->pactl("list short source-outputs", &outputs);
  EXPECT_NE(outputs.find("\t"), std::string::npos) << outputs; // still read

  QAction* stop = nullptr;
  for (QAction* action : app->window().recordingMenu()->actions())
    if (action->text() == "Stop Recording")
      stop = action;
  ASSERT_NE(stop, nullptr);
  stop->trigger();
  ASSERT_TRUE(waitFor([&] { return !flow.recordingState().is(Kind::recording); }, 5000));
  ASSERT_TRUE(waitFor(
      [&] { return flow.recordingState().is(Kind::done) || flow.recordingState().is(Kind::error); },
      60000));
  ASSERT_TRUE(flow.recordingState().is(Kind::done)) << flow.recordingState().message;

  // The finished face's Customise sheet offers the output types and the templates; a card of
  // each re-formats the text through the backend. Opening the sheet prepares the output types,
  // so an output card applies the prepared answer when it is in, and asks the backend itself
  // when it is not: either way the editor shows the backend's answer for that card.
  ASSERT_NE(screen->finishedEditor(), nullptr);
  ASSERT_TRUE(waitFor([&] { return !flow.isExtractingEvents(); }, 15000)); // its own search
  const std::string transcript = flow.recordingState().transcript;
  for (const char* card : {"outputCard", "templateCard"}) {
    const size_t before = backend.enhanceCalls();
    const std::string kept = flow.editableText();
    screen->finishedEditor()->customiseButton()->click();
    ASSERT_TRUE(waitFor([&] { return screen->customiseSheet() != nullptr; }, 5000)) << card;
    auto cards = screen->customiseSheet()->findChildren<QAbstractButton*>(card);
    ASSERT_FALSE(cards.empty()) << card;
    std::string expected =
        EnhanceServer::rewritten(transcript, "", RecordingReformatter::templatePromptPrefix);
    if (std::string(card) == "outputCard") {
      const auto type =
          fromRawValue<OutputType>(cards.front()->property("outputType").toString().toStdString());
      ASSERT_TRUE(type.has_value()) << card;
      expected = EnhanceServer::rewritten(
          transcript, std::string(rawValue(RecordingReformatter::pocketForOutputType(*type))), "");
    }
    ASSERT_NE(kept, expected) << card; // the card's answer is not what the editor holds
    cards.front()->click();
    EXPECT_TRUE(waitFor([&] { return flow.editableText() == expected; }, 30000))
        << card << ": " << flow.editableText();
    EXPECT_FALSE(flow.isEnhancingInline()) << card;
    EXPECT_GT(backend.enhanceCalls(), before) << card;
    EXPECT_FALSE(flow.actionFailure()) << card;
    if (screen->customiseSheet())
      flow.dismissCustomiseSheet();
    QApplication::processEvents();
  }

  // With the calendar plug-in on, the finished recording is searched for events and its
  // calendar action opens their sheet, which writes the lunch into the desktop's calendar.
  ASSERT_TRUE(screen->finishedEditor()->calendarButton()->isVisible());
  ASSERT_TRUE(waitFor([&] { return !flow.detectedEvents().empty(); }, 15000));
  screen->finishedEditor()->calendarButton()->click();
  ASSERT_TRUE(waitFor([&] { return screen->calendarSheet() != nullptr; }, 5000));
  auto* add = screen->calendarSheet()->findChild<QPushButton*>("add");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->text(), "Add to Calendar");
  add->click();
  ASSERT_TRUE(waitFor(
      [&] {
        return !screen->calendarSheet() || screen->calendarSheet()->showSuccess() ||
               !screen->calendarSheet()->errorMessage().empty();
      },
      20000));
  if (screen->calendarSheet())
    EXPECT_EQ(screen->calendarSheet()->errorMessage(), "");
  EXPECT_EQ(calendarTitles(), std::vector<std::string>{"Lunch with Ann"});

  // Without a model behind the backend a Customise card changes nothing, and the screen's alert
  // says so; its OK closes it. (A template card asks the backend each time; the output types
  // were prepared above.)
  if (screen->calendarSheet())
    flow.setShowCalendarSheet(false);
  backend.modelless = true;
  const std::string kept = flow.editableText();
  screen->finishedEditor()->customiseButton()->click();
  ASSERT_TRUE(waitFor([&] { return screen->customiseSheet() != nullptr; }, 5000));
  auto cards = screen->customiseSheet()->findChildren<QAbstractButton*>("templateCard");
  ASSERT_FALSE(cards.empty());
  cards.front()->click();
  ASSERT_TRUE(waitFor([&] { return flow.actionFailure().has_value(); }, 30000));
  EXPECT_EQ(flow.editableText(), kept);
  ASSERT_TRUE(waitFor([&] { return screen->saveAlert()->isVisible(); }, 5000));
  EXPECT_EQ(screen->saveAlert()->findChild<QLabel*>("alertHeading")->text(),
            "Couldn't rewrite the recording");
  EXPECT_EQ(screen->saveAlert()->findChild<QLabel*>("alertText")->text().toStdString(),
            RecordingReformatter::unchangedText);
  screen->saveAlertButton()->click();
  ASSERT_TRUE(waitFor([&] { return !screen->saveAlert()->isVisible(); }, 5000));
  EXPECT_FALSE(flow.actionFailure());

  // Closing the unsaved recording asks first: Cancel keeps the screen, Discard closes it.
  screen->finishedEditor()->closeButton()->click();
  ASSERT_TRUE(waitFor([&] { return question() && question()->isVisible(); }, 5000));
  EXPECT_EQ(question()->title(), "Discard this recording?");
  question()->findChild<QAbstractButton*>("cancel")->click();
  ASSERT_TRUE(waitFor([&] { return !question(); }, 5000));
  EXPECT_EQ(main.recordingView(), screen);
  screen->finishedEditor()->closeButton()->click();
  ASSERT_TRUE(waitFor([&] { return question() && question()->isVisible(); }, 5000));
  question()->findChild<QAbstractButton*>("discard")->click();
  EXPECT_TRUE(waitFor([&] { return main.recordingView() == nullptr; }, 5000));
}

// Without a model behind the backend the note screen's event search cannot run, and its alert
// says so and why, never that no event was found.
TEST_F(ScreenRoutesDesktopTest, TheNoteScreensEventSearchThatCannotRunSaysWhy) {
  backend.modelless = true;
  MainView& main = signIn();
  Note note;
  note.id = 7, note.userId = 8, note.title = "Plans", note.createdAt = "2026-12-01T10:00:00Z";
  note.transcript = "lunch with Ann tomorrow at noon";
  app->appState().setNotes({note});
  main.model().revealNote(7);
  NoteDetailView* screen = nullptr;
  ASSERT_TRUE(waitFor([&] {
    screen = dynamic_cast<NoteDetailView*>(main.libraryPage()->findChild<QWidget*>("noteDetail"));
    return screen != nullptr;
  }));
  ASSERT_TRUE(screen->calendarButton()->isVisible());
  screen->calendarButton()->click();
  ASSERT_TRUE(waitFor([&] { return screen->model().showErrorAlert(); }));
  const std::string message = screen->model().errorMessage().value_or("");
  EXPECT_EQ(message.rfind("The search for calendar events could not run", 0), 0u) << message;
  EXPECT_EQ(message.find("No calendar events were found"), std::string::npos);
  EXPECT_EQ(screen->calendarSheet(), nullptr);
}

// The note screen's calendar button finds the note's events and its sheet writes them.
TEST_F(ScreenRoutesDesktopTest, TheNoteScreensCalendarSheetWritesTheNotesEvent) {
  MainView& main = signIn();
  Note note;
  note.id = 6, note.userId = 8, note.title = "Plans", note.createdAt = "2026-12-01T10:00:00Z";
  note.transcript = "lunch with Ann tomorrow at noon";
  app->appState().setNotes({note});
  main.model().revealNote(6); // as the library's row opens it
  NoteDetailView* screen = nullptr;
  ASSERT_TRUE(waitFor([&] {
    screen = dynamic_cast<NoteDetailView*>(main.libraryPage()->findChild<QWidget*>("noteDetail"));
    return screen != nullptr;
  }));
  ASSERT_TRUE(screen->calendarButton()->isVisible());
  screen->calendarButton()->click();
  ASSERT_TRUE(waitFor([&] { return screen->calendarSheet() != nullptr; }));
  auto* sheet = screen->calendarSheet()->findChild<CalendarEventSheet*>();
  ASSERT_NE(sheet, nullptr);
  auto* add = sheet->findChild<QPushButton*>("add");
  ASSERT_NE(add, nullptr);
  add->click();
  ASSERT_TRUE(waitFor([&] { return sheet->showSuccess() || !sheet->errorMessage().empty(); }));
  EXPECT_EQ(sheet->errorMessage(), "");
  EXPECT_EQ(calendarTitles(), std::vector<std::string>{"Lunch with Ann"});
}
