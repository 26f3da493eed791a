/*
 * Drives a real main window with simulated keys, clicks and direct changes to its model, then
 * checks what it shows, selects, tells accessibility clients and sends to the backend. The fixture
 * owns the clock, application state, notification centre and HTTP server that the window runs on;
 * each test builds its window with show(), acts, and settles so that Qt events and work posted to
 * the clock have run before it looks. Posted work waits until the clock is run by hand, which lets
 * a test observe the moment between a key and its later effect. Answers that come from other
 * threads or sockets are awaited in real time with pumpUntil. The speech model store and the
 * integration manager are handed over inside show(), so a test sets those fields first.
 */
#include "app/shell/views/MainView.h"

#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/NotesService.h"
#include "app/design/views/DesignAlert.h"
#include "app/design/views/DesktopAppearance.h"
#include "app/design/views/QtTokens.h"
#include "app/design/views/ShellButtonBody.h"
#include "app/dictation/take/views/WidgetFade.h"
#include "app/dictation/transcription/WhisperModelDownload.h"
#include "app/dictation/transcription/WhisperModelStore.h"
#include "app/integrations/IntegrationManager.h"
#include "app/integrations/tests/RecordingIntegrationPlugin.h"
#include "app/notes/detail/views/AppPalette.h"
#include "app/settings/views/DictationKeyChooser.h"
#include "app/settings/views/LanguageRow.h"
#include "app/settings/views/MicrophoneRow.h"
#include "app/settings/views/NotificationSettingsView.h"
#include "app/settings/views/SettingsPickerButton.h"
#include "app/settings/views/SettingsPickerEntry.h"
#include "app/settings/views/SettingsPickerPopover.h"
#include "app/settings/views/SettingsView.h"
#include "app/shell/ConnectedAppsPageText.h"
#include "app/shell/views/LibraryNoteRow.h"
#include "app/shell/views/LibraryPageView.h"
#include "app/shell/views/ShellMotion.h"
#include "app/shell/views/SpeechModelCard.h"
#include "app/testkit/CutLabels.h"
#include "app/testkit/TestAppState.h"
#include "app/testkit/XvfbSession.h"
#include "base/Crypto.h"
#include "base/MainExecutor.h"
#include "base/WorkerPool.h"
#include "platform/http/HttpSession.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "platform/screens/ReduceMotion.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace orv {
namespace {

using testing::TestAppState;

// A main window over a real application state on the manual clock; the notes request fails at
// once, the deletions reach a recording server on 127.0.0.1 and the recording is a stand-in
// that names itself.
class MainViewTest : public ::testing::Test {
protected:
  // Builds what the window is given later but not the window itself, so a test can still change
  // settings, notes or the fixture's fields before it calls show().
  void SetUp() override {
    XvfbSession::ensure();
    // This reader is process-wide and separate from the window's own env.reduceMotion, so a test
    // that turns motion on for the window leaves this one answering true. TearDown takes it out
    // again.
    ReduceMotion::setReader([] { return true; });
    keychain.save("tok", KeychainManager::tokenKey);
    // The same answer goes to each request, so its deleted_count of 2 says nothing about what was
    // sent. The deletion tests read the recorded request instead.
    server.replyAlways({200, R"({"message":"ok","deleted_count":2})"});
    APIClient::Configuration config;
    config.baseURL = server.base();
    api = std::make_unique<APIClient>(config, keychain, pool, clock);
    notesService = std::make_unique<NotesService>(*api);
    MainExecutor::install(&clock); // the note screen's shared services post to the main executor
    User ada;
    // Id 7 is also the userId of the notes the tests make, so those notes belong to the signed-in
    // user.
    ada.id = 7, ada.email = "ada@example.org", ada.name = "ada";
    app.state->setUser(ada);
  }
  // Runs after the test body has returned, so a window held in a local variable is already gone,
  // and before the members are destroyed, so the executor's pointer is cleared while the clock it
  // points to still exists.
  void TearDown() override {
    ReduceMotion::setReader({});
    MainExecutor::install(nullptr);
  }

  // Returns a window that is visible, active and settled, with its first refresh already failed;
  // the caller owns it. The default width of 1100 leaves the sidebar expanded, while 760 makes it
  // start collapsed.
  std::unique_ptr<MainView> show(int width = 1100, int height = 760) {
    MainView::Environment env;
    // One object is both the time source and the main executor, so running the clock's pending
    // work also delivers what the window posted to its main thread.
    env.clock = &clock;
    env.main = &clock;
    env.notifications = &notices;
    // The request is counted when it is made and its failure is only posted, so the callback never
    // runs inside the call that asked. A test can compare `fetches` without waiting for the
    // answer.
    env.fetchNotes = [this](std::function<void(Outcome<NotesResponse>)> done) {
      ++fetches;
      clock.post([done] {
        done(Outcome<NotesResponse>::failure(std::make_exception_ptr(std::runtime_error("x"))));
      });
      return Cancellable{};
    };
    // Hands the notes back unchanged, so the lists under test hold just what the test put into the
    // state.
    env.applyingSources = [](std::vector<Note> notes) { return notes; };
    env.notesService = notesService.get();
    env.notesCache = app.cache.get();
    // The label's text doubles as its accessible name, which is how the test of covered pages
    // finds the recording in the accessibility tree.
    env.makeRecording = [](MainView&) {
      auto* w = new QLabel("recording");
      w->setProperty("createdBy", "test");
      return w;
    };
    // Records the address and reports success; no browser is started. The social link test reads
    // the list.
    env.openURL = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    // Read through `this` at each call, so a test can flip the field while the window is open. The
    // two pointers below are copied once, and setting them after show() has no effect on this
    // window.
    env.reduceMotion = [this] { return reduceMotion; };
    env.speechModel = speechModel;
    env.integrations = integrations;
    auto view = std::make_unique<MainView>(*app.state, env);
    view->resize(width, height);
    view->show();
    view->activateWindow();
    // Keys and focus reach only the active window, and a loaded X server activates it late.
    XvfbSession::waitFor([&] { return view->isVisible() && view->isActiveWindow(); });
    // The first pass delivers the events of showing and activating, running the clock then
    // delivers the posted failure of the refresh, and the second pass lets the widgets react to
    // it.
    QApplication::processEvents();
    clock.runPending();
    QApplication::processEvents();
    return view;
  }
  bool reduceMotion = true; // the window's own reading; the tests of motion turn it off
  // Not owned. Tests declare the store, or the integration manager, before the window, so that
  // reverse destruction order takes the window down first.
  WhisperModelStore* speechModel = nullptr;
  IntegrationManager* integrations = nullptr; // none: the container's
  // Searches all descendants by object name, with the sidebar's button type as the default. A
  // missing widget is a non-fatal failure that prints the name, and the null goes back to the
  // caller.
  template <class T = ShellButtonBody> T* find(MainView& view, const char* name) {
    auto* w = view.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Three rounds, because handling a Qt event can post to the clock and clock work can queue Qt
  // events; one round carries a chain only one step further. It ends on the clock's side, so Qt
  // events queued by the last round wait for the next call. It neither sleeps nor moves the time
  // on.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      clock.runPending();
    }
  }
  // Runs main-executor work until `done` holds (the backend's replies come from the pool).
  bool pumpUntil(const std::function<bool()>& done, double seconds = 5) {
    // Measured on the real steady clock, since the pool's thread and the sockets run in real time
    // while the fixture's clock moves only by hand.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      // Settling comes before the test of the condition, so a reply that has reached the executor
      // is delivered before `done` looks for its effect.
      settle();
      if (done())
        return true;
      // Gives the other threads time to run instead of spinning on the processor.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // Sends press and release straight to `target`, wherever the real focus is, and then settles. A
  // test that must see the state before posted work runs calls QTest::keyClick itself.
  void key(QWidget* target, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(target, k, mods);
    settle();
  }

  // Declared first because the members below are built on it, and so destroyed last. The order of
  // the whole block matters in the same way: the notes service goes before the API client, and the
  // client before the pool, keychain and server.
  ManualClock clock;
  TestAppState app{clock, "orv-main-view"};
  NotificationCenter notices{clock};
  test::RecordingServer server;
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.test"};
  WorkerPool pool{1};
  std::unique_ptr<APIClient> api;
  std::unique_ptr<NotesService> notesService;
  // Counts requests for notes, not answers. show() accounts for the first one, so later checks
  // compare with 1 or with a value saved beforehand.
  int fetches = 0;
  std::vector<std::string> opened;
};

// Changes the selection through the application state rather than by clicks, which shows that the
// window follows the state whoever changes it. Pages other than the library lie above it, and the
// library shows through when there is none.
TEST_F(MainViewTest, StartsWithOneRefreshAndRoutesEachItemToItsPage) {
  auto view = show();
  EXPECT_EQ(fetches, 1);
  ASSERT_NE(view->libraryPage(), nullptr);
  EXPECT_NE(view->libraryPageView(), nullptr);
  struct Case {
    SidebarItem item;
    const char* page; // object name of the page above the library, "" for none
    const char* title;
  };
  // Two items can share a page: voiceAI gives no page above, a visible library and the title
  // "Notes", exactly as notes does. Meeting notes uses the same library page under its own title.
  const Case cases[] = {{SidebarItem::dictation, "dictationPage", "Dictation"},
                        {SidebarItem::connectedApps, "connectedAppsPage", "Connected apps"},
                        {SidebarItem::insights, "insightsPage", "Insights"},
                        {SidebarItem::notes, "", "Notes"},
                        {SidebarItem::voiceAI, "", "Notes"},
                        {SidebarItem::meetingNotes, "", "Meeting notes"},
                        {SidebarItem::settings, "settingsPage", "Settings"}};
  auto* title = find<QLabel>(*view, "pageTitle");
  for (const auto& c : cases) {
    app.state->setSelectedSidebarItem(c.item);
    settle();
    // A null page is compared as an empty string, so one check covers both the pages above the
    // library and the library itself.
    EXPECT_EQ(view->pageAbove() ? view->pageAbove()->objectName().toStdString() : "", c.page)
        << rawValue(c.item);
    EXPECT_EQ(view->libraryPage()->isVisible(), std::string(c.page).empty()) << rawValue(c.item);
    EXPECT_EQ(title->text().toStdString(), c.title);
  }
  // The item actions has no page of its own and turns into dictation. The last case left settings
  // selected, so this is a real change, and it is checked without settling because the setter
  // itself does it.
  app.state->setSelectedSidebarItem(SidebarItem::actions);
  EXPECT_EQ(app.state->selectedSidebarItem(), SidebarItem::dictation);
}

// The steps build on each other: each one starts from the page, category or sidebar form that the
// step before left behind.
TEST_F(MainViewTest, ShortcutsChoosePagesSettingsSearchAndTheSidebar) {
  auto view = show();
  struct Case {
    Qt::Key key;
    SidebarItem item;
  };
  for (auto c : {Case{Qt::Key_1, SidebarItem::insights}, Case{Qt::Key_2, SidebarItem::dictation},
                 Case{Qt::Key_3, SidebarItem::notes}, Case{Qt::Key_4, SidebarItem::meetingNotes}}) {
    key(view.get(), c.key, Qt::ControlModifier);
    EXPECT_EQ(app.state->selectedSidebarItem(), c.item);
  }
  // Leaves the settings on the account category and goes elsewhere, so that finding the general
  // category after Ctrl+comma proves the shortcut chooses it and does not just return to the last
  // one.
  view->model().openSettings(SettingsCategory::account);
  app.state->setSelectedSidebarItem(SidebarItem::notes);
  key(view.get(), Qt::Key_Comma, Qt::ControlModifier);
  EXPECT_EQ(app.state->selectedSidebarItem(), SidebarItem::settings);
  EXPECT_EQ(view->model().settingsCategory, SettingsCategory::general);
  ASSERT_NE(view->settingsView(), nullptr);
  // Escape on the settings page leads to the dictation page.
  view->settingsView()->setFocus();
  key(view->settingsView(), Qt::Key_Escape);
  EXPECT_EQ(app.state->selectedSidebarItem(), SidebarItem::dictation);

  // The button's tooltip and accessible name state what a press would do next, so both must change
  // together with the sidebar's form.
  auto* toggle = find(*view, "sidebarToggle");
  EXPECT_EQ(toggle->toolTip(), "Collapse sidebar");
  key(view.get(), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(view->model().sidebarCollapsed);
  EXPECT_EQ(toggle->toolTip(), "Expand sidebar");
  EXPECT_EQ(toggle->accessibleName(), "Expand sidebar");

  // Collapsed, Ctrl+F expands first and focuses the field on a later turn.
  view->model().library.searchText = "kept";
  // Sent without key(), which would settle and hide the step in between. Processing Qt events
  // alone runs the shortcut but not the work it posted to the clock: the sidebar is already
  // expanded while the focus request still waits.
  QTest::keyClick(view.get(), Qt::Key_F, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_FALSE(view->model().sidebarCollapsed);
  EXPECT_FALSE(view->model().library.searchFieldFocused);
  settle();
  EXPECT_TRUE(view->model().library.searchFieldFocused);
  auto* edit = find<QLineEdit>(*view, "searchText");
  // The model's flag is set first and the widget's focus follows, so the focus is awaited with a
  // limit. The text written while the sidebar was collapsed must survive the focusing.
  EXPECT_TRUE(XvfbSession::waitFor([&] { return edit->hasFocus(); }, 1000));
  EXPECT_EQ(edit->text(), "kept");
  EXPECT_EQ(find<QLabel>(*view, "pageTitle")->text(), "Search");
}

// The notes page's refresh key works as soon as the page is shown, wherever the focus was left:
// on the window after Ctrl+3, on the sidebar row that chose the page.
TEST_F(MainViewTest, TheRefreshKeyWorksWhereverTheFocusIsAfterChoosingTheNotesPage) {
  auto view = show();
  // Opening the window has already asked once, so the checks count from here.
  const int atStart = fetches;
  key(view.get(), Qt::Key_3, Qt::ControlModifier);
  ASSERT_EQ(app.state->selectedSidebarItem(), SidebarItem::notes);
  // Qt reports no focus widget when nothing in the application holds the focus; the key then goes
  // to the window, as a real one would.
  QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : view.get();
  key(focused, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(fetches, atStart + 1) << "after Ctrl+3";

  for (const char* name : {"row-dictation", "row-meetingNotes", "row-notes"}) {
    auto* row = find(*view, name);
    row->setFocus();
    key(row, Qt::Key_Space);
    // Taken after the row was chosen, so a request caused by the page change itself would not be
    // counted as the refresh key's.
    const int before = fetches;
    key(row, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    // The dictation page has no notes to refresh.
    EXPECT_EQ(fetches, before + (std::string(name) == "row-dictation" ? 0 : 1)) << name;
  }
}

// Escape in an open list or pop-up of Settings closes that list and nothing else; the next
// Escape leaves Settings as before.
TEST_F(MainViewTest, EscapeInASettingsDropDownClosesOnlyTheList) {
  // Each round opens Settings, opens one list, closes it with the first Escape and leaves Settings
  // with the second. The round ends on the dictation page, so the next one opens Settings afresh.
  auto view = show();
  struct Case {
    const char* name;
    SettingsCategory page;
    // Opens the list; the window that shows it.
    std::function<QWidget*(SettingsView&)> open;
  };
  // Generic because it takes rows of two different types and needs only that each has a button()
  // and a popover().
  auto picker = [](auto* row) -> QWidget* {
    row->button()->click();
    return row->popover();
  };
  const Case cases[] = {
      {"Microphone", SettingsCategory::general,
       [&](SettingsView& s) { return picker(s.findChild<MicrophoneRow*>()); }},
      {"Transcription language", SettingsCategory::general,
       [&](SettingsView& s) { return picker(s.findChild<LanguageRow*>()); }},
      {"Dictation key", SettingsCategory::hotkey,
       [](SettingsView& s) -> QWidget* {
         auto* chooser = s.findChild<DictationKeyChooser*>();
         // A combo box shows its list in a separate top-level window, reached through the list
         // view. That window is what must close, not the box on the page.
         chooser->list()->setFocus();
         chooser->list()->showPopup();
         return chooser->list()->view()->window();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view->openSettings(c.page);
    settle();
    ASSERT_NE(view->settingsView(), nullptr);
    // Guarded, because the page owns the list and might delete it. The wait after Escape asks for
    // a list that still exists and is hidden, so a list that vanished with its page would not pass
    // as closed.
    QPointer<QWidget> list = c.open(*view->settingsView());
    settle();
    ASSERT_TRUE(XvfbSession::waitFor([&] { return list && list->isVisible(); }, 2000));
    // The key goes where the keyboard is: the search field of the language list, else the list.
    QWidget* focused = QApplication::focusWidget();
    // A key sent to the page behind would close Settings at once, so the focus widget is used only
    // if it lies inside the list.
    key(focused && list->isAncestorOf(focused) ? focused : list.data(), Qt::Key_Escape);
    EXPECT_TRUE(XvfbSession::waitFor([&] { return list && !list->isVisible(); }, 2000));
    // Settings must survive the first Escape; the focus then returns to the page so that the
    // second one acts on it.
    EXPECT_EQ(app.state->selectedSidebarItem(), SidebarItem::settings);
    ASSERT_NE(view->settingsView(), nullptr);
    view->settingsView()->setFocus();
    key(view->settingsView(), Qt::Key_Escape);
    EXPECT_EQ(app.state->selectedSidebarItem(), SidebarItem::dictation);
  }
}

// With no notification service on a GNOME desktop (the private bus has none) the page says that
// the desktop shows nothing, names GNOME's panel, and "Open Settings" where no settings program
// opens says what to do instead.
TEST_F(MainViewTest, NotificationsBannerNamesTheDesktopAndAFailedOpenSaysWhatToDo) {
  const char* before = std::getenv("XDG_CURRENT_DESKTOP");
  // The pointer from getenv may become invalid or show the new value after setenv, so the old
  // value is copied before the change. Empty means the variable was not set, which is restored
  // differently from an empty string.
  const std::optional<std::string> saved =
      before ? std::optional<std::string>(before) : std::nullopt;
  setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
  // Restores in a destructor because a failed ASSERT returns from the test at once, and the
  // changed desktop name would otherwise reach later tests in this process.
  struct Restore {
    std::optional<std::string> value;
    ~Restore() {
      if (value)
        setenv("XDG_CURRENT_DESKTOP", value->c_str(), 1);
      else
        unsetenv("XDG_CURRENT_DESKTOP");
    }
  } restore{saved};
  // Set before the window exists, so the notifications page is first drawn with the master switch
  // on.
  app.state->settings().set("notifMasterEnabled", true);
  auto view = show();
  view->openSettings(SettingsCategory::notifications);
  settle();
  ASSERT_NE(view->settingsView(), nullptr);
  QPushButton* open = nullptr;
  // The button need not be there when the page opens, so it is looked up anew on each try, and
  // settling inside the condition delivers the work that brings it.
  ASSERT_TRUE(XvfbSession::waitFor([&] {
    settle();
    open = view->settingsView()->findChild<QPushButton*>("openNotificationSettings");
    return open != nullptr && open->isVisible();
  }));
  // A missing label reads as "(none)", so the comparison fails with a clear text instead of
  // crashing on a null pointer.
  auto text = [&](const char* name) {
    auto* label = view->settingsView()->findChild<QLabel*>(name);
    return label ? label->text().toStdString() : std::string("(none)");
  };
  EXPECT_EQ(text("deniedHeading"), "Your desktop is not showing notifications");
  EXPECT_NE(text("deniedAdvice").find("GNOME Settings \u2192 Notifications \u2192 Orvindle"),
            std::string::npos);
  auto* failed = view->settingsView()->findChild<QLabel*>("openSettingsFailed");
  ASSERT_NE(failed, nullptr);
  // The label exists from the start and is merely hidden. Checking that first makes its appearance
  // after the click count as the click's doing.
  EXPECT_FALSE(failed->isVisible());
  open->click(); // the workspace here opens nothing
  settle();
  EXPECT_TRUE(failed->isVisible());
  EXPECT_EQ(failed->text().toStdString(), NotificationSettingsView::openFailedText);
  EXPECT_EQ(app.state->selectedSidebarItem(), SidebarItem::settings);
}

// A connected calendar is not used while the Calendar switch of the Plugins page is off, and the
// Connected apps page says so instead of a plain "Connected"; mail accounts have no such switch.
TEST_F(MainViewTest, ConnectedAppsTellsAConnectedCalendarIsOffInPlugins) {
  using testing::RecordingIntegrationPlugin;
  // Both executors are the manual clock, so the manager's foreground and background work runs in
  // settle() on the test's own thread.
  IntegrationEnvironment environment;
  environment.defaults = &app.state->settings();
  environment.main = &clock;
  environment.background = &clock;
  app.state->settings().set(IntegrationManager::legacyGoogleCleanupKey, true);
  // Both plugins report themselves connected. A difference between the two status texts can
  // therefore come only from the calendar switch.
  IntegrationManager manager(environment, [](const IntegrationEnvironment&) {
    return std::vector<std::shared_ptr<IntegrationPlugin>>{
        std::make_shared<RecordingIntegrationPlugin>(
            "apple_calendar", IntegrationCategory::calendar, IntegrationConnectionState::connected,
            "Desktop Calendar"),
        std::make_shared<RecordingIntegrationPlugin>(
            "gmail", IntegrationCategory::email, IntegrationConnectionState::connected, "Gmail")};
  });
  // Must be set before show(), which copies the pointer into the window's environment.
  integrations = &manager;
  auto view = show();
  // Looks the row up in the current page at each call, because the loop below leaves the page and
  // returns to it. A missing page, row or label gives "(no row)".
  auto statusOf = [&](const char* id) {
    auto* row = view->pageAbove()
                    ? view->pageAbove()->findChild<QWidget*>(QString("pluginRow_") + id)
                    : nullptr;
    auto* label = row ? row->findChild<QLabel*>("status") : nullptr;
    return label ? label->text().toStdString() : std::string("(no row)");
  };
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    app.state->settings().set("calendarPluginEnabled", on);
    // Going to the notes page and back makes the Connected apps page appear after the switch has
    // its new value. The mail row is read both times to show that the switch leaves it alone.
    app.state->setSelectedSidebarItem(SidebarItem::notes);
    settle();
    app.state->setSelectedSidebarItem(SidebarItem::connectedApps);
    settle();
    EXPECT_EQ(statusOf("apple_calendar"), on ? "Connected" : calendarSwitchedOffText);
    EXPECT_EQ(statusOf("gmail"), "Connected");
  }
}

// Works through the sidebar by keyboard alone and reads the result twice, from the application
// state and from the accessibility interface, since a row could look selected without saying so.
TEST_F(MainViewTest, RowsAnswerSpaceAndReturnAndCarryNamesAndSelection) {
  auto view = show();
  struct Case {
    const char* row;
    Qt::Key key;
    const char* label;
    SidebarItem item;
  };
  const Case cases[] = {
      {"row-insights", Qt::Key_Space, "Insights", SidebarItem::insights},
      {"row-dictation", Qt::Key_Return, "Dictation", SidebarItem::dictation},
      {"row-notes", Qt::Key_Space, "Notes", SidebarItem::notes},
      {"row-meetingNotes", Qt::Key_Return, "Meeting notes", SidebarItem::meetingNotes}};
  for (const auto& c : cases) {
    auto* row = find(*view, c.row);
    EXPECT_EQ(row->toolTip(), c.label);
    EXPECT_EQ(row->accessibleName(), c.label);
    EXPECT_EQ(row->focusPolicy(), Qt::StrongFocus);
    row->setFocus();
    key(row, c.key);
    EXPECT_EQ(app.state->selectedSidebarItem(), c.item) << c.row;
    auto* a11y = QAccessible::queryAccessibleInterface(row);
    ASSERT_NE(a11y, nullptr);
    EXPECT_TRUE(a11y->state().selected) << c.row;
    EXPECT_EQ(a11y->text(QAccessible::Name), c.label);
  }
  // Insights was chosen in the first case and three rows since, so this checks that the accessible
  // selection is also taken away.
  EXPECT_FALSE(
      QAccessible::queryAccessibleInterface(find(*view, "row-insights"))->state().selected);

  // Footer rows: Settings with its shortcut in the tooltip, the legal pages, the account.
  EXPECT_EQ(find(*view, "row-settings")->toolTip(), "Settings (Ctrl+,)");
  // The legal texts are shown by the settings view in its document-only form. The selection must
  // still sit on the legal row and not on Settings, although both lead to the same view.
  auto* terms = find(*view, "row-termsOfUse");
  terms->setFocus();
  key(terms, Qt::Key_Space);
  EXPECT_EQ(view->model().topBarTitle(), "Terms of Service");
  ASSERT_NE(view->settingsView(), nullptr);
  EXPECT_TRUE(view->settingsView()->documentOnly());
  EXPECT_TRUE(find(*view, "row-termsOfUse")->style().selected);
  EXPECT_FALSE(find(*view, "row-settings")->style().selected);
  auto* account = find(*view, "accountButton");
  EXPECT_EQ(account->toolTip(), "Account settings");
  // The account button has no page of its own: it opens the settings on the account category, and
  // from there the Settings row carries the selection.
  account->setFocus();
  key(account, Qt::Key_Return);
  EXPECT_EQ(view->model().settingsCategory, SettingsCategory::account);
  EXPECT_TRUE(find(*view, "row-settings")->style().selected);

  // In the collapsed form the rows keep their names.
  view->model().toggleSidebar();
  settle();
  EXPECT_EQ(find(*view, "row-notes")->toolTip(), "Notes");
  // The shortcut belongs in the tooltip only. The accessible name leaves it out, so a screen
  // reader speaks just the action.
  EXPECT_EQ(find(*view, "searchButton")->toolTip(), "Search all notes (Ctrl+F)");
  EXPECT_EQ(find(*view, "searchButton")->accessibleName(), "Search all notes");
}

TEST_F(MainViewTest, ASearchLeavesTheFooterRowsSelectionAlone) {
  auto view = show();
  auto* edit = find<QLineEdit>(*view, "searchText");
  const char* const navigation[] = {"row-insights", "row-dictation", "row-notes",
                                    "row-meetingNotes"};
  const char* const footer[] = {"row-settings", "row-privacyPolicy", "row-termsOfUse"};
  // Read through the accessibility interface, so the test covers what is announced and not only
  // what is painted.
  auto selected = [&](const char* row) {
    return QAccessible::queryAccessibleInterface(find(*view, row))->state().selected;
  };
  // A search covers the page with results from the library, so no navigation row describes what is
  // shown. The footer row stays selected because its page is still the one underneath, to which
  // the end of the search returns.
  for (const char* chosen : footer) {
    SCOPED_TRACE(chosen);
    auto* row = find(*view, chosen);
    row->setFocus();
    key(row, Qt::Key_Space);
    ASSERT_TRUE(selected(chosen));
    // One typed letter: results cover the page, no navigation row is selected, the footer row
    // that was stays selected and the others stay unselected.
    edit->setFocus();
    QTest::keyClicks(edit, "q");
    settle();
    ASSERT_TRUE(view->model().isSearchActive());
    for (const char* other : navigation)
      EXPECT_FALSE(selected(other)) << other;
    for (const char* other : footer)
      EXPECT_EQ(selected(other), std::string(other) == chosen) << other;
    // Clears the text and leaves the field, so the next round starts without an active search.
    key(edit, Qt::Key_Escape);
  }
  // Blank text without focus is no search: the current navigation row stays selected.
  auto* notes = find(*view, "row-notes");
  // Moves the focus to the row first, since a focused search field counts as searching even with
  // no text. Two blanks without focus must then count as no search.
  notes->setFocus();
  key(notes, Qt::Key_Return);
  view->model().setSearchText("  ");
  settle();
  EXPECT_TRUE(selected("row-notes"));
  EXPECT_FALSE(selected("row-settings"));
}

TEST_F(MainViewTest, SearchFieldClearsWithEscapeAndTheClearButton) {
  auto view = show();
  // Insights lies above the library, so the search has a page to cover and later to give back.
  app.state->setSelectedSidebarItem(SidebarItem::insights);
  settle();
  auto* edit = find<QLineEdit>(*view, "searchText");
  auto* clear = find<QAbstractButton>(*view, "clearSearch");
  EXPECT_EQ(edit->accessibleName(), "Search all notes");
  edit->setFocus();
  settle();
  // Focus alone brings the library up in search mode.
  EXPECT_EQ(view->pageAbove(), nullptr);
  EXPECT_TRUE(view->libraryPage()->isVisible());
  // Blank input leaves the clear button hidden, as if nothing had been typed; the "x" that follows
  // brings it out.
  QTest::keyClicks(edit, " \t");
  settle();
  EXPECT_FALSE(clear->isVisible());
  QTest::keyClicks(edit, "x");
  settle();
  EXPECT_TRUE(clear->isVisible());
  // A source filter is set as well, to show that Escape ends the whole search: text, filter and
  // focus. The focus must go too, because focus alone keeps the library in search mode and the
  // Insights page could not return.
  view->model().setSelectedSourceAppId("com.example.mail");
  key(edit, Qt::Key_Escape);
  EXPECT_EQ(view->model().library.searchText, "");
  EXPECT_FALSE(view->model().library.selectedSourceAppId);
  EXPECT_FALSE(view->model().library.searchFieldFocused);
  EXPECT_FALSE(edit->hasFocus());
  ASSERT_NE(view->pageAbove(), nullptr); // the page comes back
  EXPECT_EQ(view->pageAbove()->objectName(), "insightsPage");

  // This time the text comes from the model and not from typing, so the test also covers the way
  // from model to field before the button clears both.
  view->model().setSearchText("abc");
  settle();
  clear->click();
  settle();
  EXPECT_EQ(edit->text(), "");
  EXPECT_FALSE(clear->isVisible());
}

TEST_F(MainViewTest, ResizeHandleStepsByKeysAndSpeaksItsValue) {
  auto view = show();
  auto* handle = view->findChild<QWidget*>("resizeHandle");
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->toolTip(), "Drag to resize sidebar; use Left and Right Arrow when focused");
  // The handle is a plain widget to Qt, so its name, value, description and step actions have to
  // come from its own accessibility interface. The interface fetched here is used again after the
  // width has changed.
  auto* a11y = QAccessible::queryAccessibleInterface(handle);
  ASSERT_NE(a11y, nullptr);
  EXPECT_EQ(a11y->text(QAccessible::Name), "Resize sidebar");
  EXPECT_EQ(a11y->text(QAccessible::Value), "248 points");
  EXPECT_EQ(a11y->text(QAccessible::Description), "Use Left and Right Arrow to resize");
  ASSERT_NE(a11y->valueInterface(), nullptr);
  ASSERT_NE(a11y->actionInterface(), nullptr);
  EXPECT_TRUE(a11y->actionInterface()->actionNames().contains(
      QAccessibleActionInterface::increaseAction()));
  // One step is 16: the increase action takes 248 to 264, and two presses of Left take 264 to 232.
  // The action and the arrow keys share the same step.
  a11y->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
  EXPECT_EQ(view->model().sidebarWidth, 264);
  handle->setFocus();
  key(handle, Qt::Key_Left);
  key(handle, Qt::Key_Left);
  EXPECT_EQ(view->model().sidebarWidth, 232);
  // The model's number and the laid-out column must agree, and the spoken value is read again from
  // the same interface to show that it is not a copy from before.
  EXPECT_EQ(view->findChild<QWidget*>("sidebarColumn")->width(), 232);
  EXPECT_EQ(a11y->text(QAccessible::Value), "232 points");

  view->model().toggleSidebar();
  settle();
  // Collapsed, the sidebar has the fixed width 76, so the handle drops out of the Tab order and
  // lets the mouse through to what lies beneath it.
  EXPECT_EQ(handle->focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(handle->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(view->findChild<QWidget*>("sidebarColumn")->width(), 76);
}

TEST_F(MainViewTest, NarrowWindowCollapsesTheSidebarAndWideExpandsIt) {
  // The window is narrow from the start, so the collapse here is the window's own decision and not
  // a toggle. Widening it to 1000 brings back the full width of 248.
  auto view = show(760, 700);
  EXPECT_TRUE(view->model().sidebarCollapsed);
  view->resize(1000, 700);
  settle();
  EXPECT_FALSE(view->model().sidebarCollapsed);
  EXPECT_EQ(view->findChild<QWidget*>("sidebarColumn")->width(), 248);
}

TEST_F(MainViewTest, DeleteConfirmationReadsTheCountAtEachDrawAndDeletes) {
  auto view = show();
  // No notes are loaded, so ids 3 and 4 below name nothing in the list. The alert's count must
  // come from the selection itself.
  app.state->setNotes({});
  view->model().setSelectMode(true);
  view->model().setSelectedNoteIds({3});
  view->model().setShowDeleteConfirmation(true);
  settle();
  auto* alert = view->deleteConfirmation();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->windowTitle(), "Delete Notes");
  EXPECT_EQ(view->findChild<QMessageBox*>(), nullptr) << "the design kit's alert, not a plain box";
  EXPECT_EQ(alert->message(), "Are you sure you want to delete 1 note? This cannot be undone.");
  auto* destroy = alert->findChild<QAbstractButton*>("delete");
  EXPECT_EQ(destroy->text(), "Delete 1 Note");
  // The selection grows while the alert is open. The same alert and button, held since they were
  // fetched, must then read "2 notes" in place of "1 note", which covers both the number and the
  // plural.
  view->model().setSelectedNoteIds({3, 4});
  settle();
  EXPECT_EQ(alert->message(), "Are you sure you want to delete 2 notes? This cannot be undone.");
  EXPECT_EQ(destroy->text(), "Delete 2 Notes");

  // Cancel keeps the selection and select mode.
  alert->findChild<QAbstractButton*>("cancel")->click();
  settle();
  // The alert closes and nothing else changes; the two selected ids are what the second
  // confirmation deletes.
  EXPECT_FALSE(view->model().library.showDeleteConfirmation);
  EXPECT_TRUE(view->model().library.isSelectMode);
  EXPECT_EQ(view->model().library.selectedNoteIds.size(), 2u);

  view->model().setShowDeleteConfirmation(true);
  settle();
  // The alert is asked for again, since the one held above belonged to the cancelled confirmation.
  view->deleteConfirmation()->findChild<QAbstractButton*>("delete")->click();
  settle();
  // Select mode ends on confirming, before any reply has been awaited.
  EXPECT_FALSE(view->model().library.isSelectMode);
  // The request leaves through the worker pool, so settling alone might look too early. The record
  // is read only once the count shows that it arrived.
  ASSERT_TRUE(pumpUntil([&] { return server.count() == 1; }));
  auto sent = server.requests()[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_TRUE(sent.target.ends_with("/api/notes/bulk-delete")) << sent.target;
  // The ids are kept in an ordered set, so the body lists them in ascending order and can be
  // compared as text.
  EXPECT_EQ(sent.body, R"({"note_ids":[3,4]})");
}

// Makes a note of the signed-in user that is listed under Meeting notes if `meeting` is true and
// under Notes otherwise. The title also goes into the transcript, so a search for a word of the
// title finds it in both.
Note shellNote(int64_t id, std::string title, bool meeting = false) {
  Note n;
  // The order within the line matters: `title` has been moved from by the time the transcript is
  // built, so the text is taken from n.title. For "Beta draft" it becomes "words of Beta draft".
  n.id = id, n.userId = 7, n.title = std::move(title), n.transcript = "words of " + n.title;
  n.createdAt = "2026-12-01T10:00:00Z";
  if (meeting)
    n.workflowType = "meeting";
  return n;
}

// Collects the ids into a set, so the comparisons check which notes have rows and not the order in
// which they are drawn.
std::set<int64_t> rowIds(const LibraryPageView& page) {
  std::set<int64_t> ids;
  for (const auto& [id, row] : page.rows())
    ids.insert(id);
  return ids;
}

// The notes and meeting-notes items show the library page, which reads the shell's one state:
// the sidebar's search narrows its list, its select mode raises the shell's confirmation, and
// the confirmed deletion leaves the list and reaches the backend.
TEST_F(MainViewTest, LibraryPageDrawsTheShellsStateAndBulkDeletesThroughTheConfirmation) {
  auto view = show();
  app.state->setNotes(
      {shellNote(1, "Alpha plan"), shellNote(2, "Beta draft"), shellNote(3, "Standup", true)});
  app.state->setSelectedSidebarItem(SidebarItem::notes);
  settle();
  LibraryPageView* page = view->libraryPageView();
  ASSERT_NE(page, nullptr);
  // The page is reachable through two accessors, and they must return the same object, or the
  // checks below would watch a different page from the one on screen.
  EXPECT_EQ(view->libraryPage(), page);
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(rowIds(*page), (std::set<int64_t>{1, 2}));

  key(view.get(), Qt::Key_4, Qt::ControlModifier);
  EXPECT_TRUE(page->isVisible());
  // The three notes split by type: 1 and 2 are plain notes, 3 is the meeting. Neither list may
  // contain the other's.
  EXPECT_EQ(rowIds(*page), (std::set<int64_t>{3}));

  // Typing in the sidebar's field searches all notes on the page.
  auto* edit = find<QLineEdit>(*view, "searchText");
  edit->setFocus();
  QTest::keyClicks(edit, "beta");
  settle();
  EXPECT_EQ(view->model().library.searchText, "beta");
  // The meeting page was open, yet the result is note 2, a plain note: a search looks past the
  // page's own type.
  EXPECT_EQ(rowIds(*page), (std::set<int64_t>{2}));
  // The expected title is worked out by the library's rule from the same state, so the check is
  // that the page applies the rule, whatever its wording.
  EXPECT_EQ(page->titleLabel()->text().toStdString(),
            LibraryRules::libraryTitle(view->model().library, SidebarItem::meetingNotes));
  key(edit, Qt::Key_Escape);
  EXPECT_EQ(view->model().library.searchText, "");
  key(view.get(), Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(rowIds(*page), (std::set<int64_t>{1, 2}));

  // Select mode on the page is the shell's selection; its Delete raises the shell's alert.
  page->enterSelectMode(app.state->notes()[0]);
  settle();
  EXPECT_TRUE(view->model().library.isSelectMode);
  EXPECT_EQ(view->model().library.selectedNoteIds, (std::set<int64_t>{1}));
  // Selects what the page lists, so the result is 1 and 2. The meeting, note 3, is not on this
  // page and must stay out of the deletion.
  page->toggleSelectAll();
  settle();
  EXPECT_EQ(view->model().library.selectedNoteIds, (std::set<int64_t>{1, 2}));
  ASSERT_TRUE(page->deleteSelectedButton()->isVisible());
  page->deleteSelectedButton()->click();
  settle();
  auto* alert = view->deleteConfirmation();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->findChild<QAbstractButton*>("delete")->text(), "Delete 2 Notes");
  alert->findChild<QAbstractButton*>("delete")->click();
  settle();
  EXPECT_FALSE(view->model().library.isSelectMode);
  // The notes leave the state as soon as the deletion is confirmed, before the server's answer is
  // awaited. Only the meeting is left, so the Notes page has no rows and shows its empty state.
  ASSERT_EQ(app.state->notes().size(), 1u);
  EXPECT_EQ(app.state->notes()[0].id, 3);
  EXPECT_TRUE(rowIds(*page).empty());
  EXPECT_TRUE(page->emptyState()->isVisible());
  ASSERT_TRUE(pumpUntil([&] { return server.count() == 1; }));
  auto sent = server.requests()[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_TRUE(sent.target.ends_with("/api/notes/bulk-delete")) << sent.target;
  EXPECT_EQ(sent.body, R"({"note_ids":[1,2]})");
  // A confirmed deletion asks for no reload.
  settle();
  // The one request counted is still the one made when the window opened.
  EXPECT_EQ(fetches, 1);
}

TEST_F(MainViewTest, RecordingCoversTheShellAndSocialLinksOpenOnlyAddresses) {
  auto view = show();
  view->model().setShowRecording(true);
  settle();
  ASSERT_NE(view->recordingView(), nullptr);
  // Disabling the column keeps keys and clicks from the sidebar while the recording lies over it.
  // It must be enabled again once the recording has gone, or the shell would stay dead.
  EXPECT_FALSE(view->findChild<QWidget*>("sidebarColumn")->isEnabled());
  view->model().recordingDismissed();
  settle();
  // Motion is reduced here, so the recording is gone at once; with motion it would fade first, as
  // the test of transitions shows.
  EXPECT_EQ(view->recordingView(), nullptr);
  EXPECT_TRUE(view->findChild<QWidget*>("sidebarColumn")->isEnabled());

  auto* instagram = find(*view, "social-Instagram");
  EXPECT_EQ(instagram->toolTip(), "Instagram");
  instagram->setFocus();
  key(instagram, Qt::Key_Space);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], MainView::instagramURL());
  EXPECT_EQ(QAccessible::queryAccessibleInterface(view->findChild<QWidget*>("socialLinks"))
                ->text(QAccessible::Name),
            "Follow Orvindle");
}

// What a screen reader can reach while a page lies over another: neither the page a new one
// replaced nor the shell under the full-screen recording reports itself showing.
TEST_F(MainViewTest, PagesAndTheShellUnderACoverAreNotShowing) {
  auto view = show();
  // Walks the tree depth first and stops at an invisible node, so what lies below a hidden page
  // counts as hidden whatever it says of itself. It is a std::function because a lambda stored in
  // `auto` could not call itself by name.
  std::function<QAccessibleInterface*(QAccessibleInterface*, const QString&)> showing =
      [&](QAccessibleInterface* at, const QString& name) -> QAccessibleInterface* {
    if (!at || at->state().invisible)
      return nullptr;
    if (at->text(QAccessible::Name) == name)
      return at;
    for (int i = 0; i < at->childCount(); ++i)
      if (auto* found = showing(at->child(i), name))
        return found;
    return nullptr;
  };
  // Starts at the application rather than the window, so other top-level windows are searched as
  // well.
  QAccessibleInterface* root = QAccessible::queryAccessibleInterface(qApp);
  Note note;
  note.id = 5, note.userId = 7, note.title = "Standup", note.transcript = "text one";
  note.createdAt = "2026-12-01T10:00:00Z";
  app.state->setNotes({note});
  // Proves first that the name can be found at all; without this, its absence further down would
  // prove nothing.
  ASSERT_NE(showing(root, "Keyboard settings"), nullptr) << "the Dictation page is shown";
  app.state->setSelectedSidebarItem(SidebarItem::notes);
  // Written straight into the library state, which tells nobody, so refresh() is needed for the
  // window to open the note.
  view->model().library.selectedNoteId = 5;
  view->refresh();
  settle();
  ASSERT_NE(showing(root, "Back to notes"), nullptr) << "the note is open";
  EXPECT_EQ(showing(root, "Keyboard settings"), nullptr) << "the Dictation page it replaced";

  view->model().setShowRecording(true);
  settle();
  ASSERT_NE(showing(root, "recording"), nullptr);
  // The names cover the open note, the navigation, the search field and the resize handle, so
  // neither the page nor the shell can still be read under the recording.
  for (const char* covered : {"Back to notes", "Notes", "Search all notes", "Resize sidebar"})
    EXPECT_EQ(showing(root, covered), nullptr) << covered;
  view->model().recordingDismissed();
  settle();
  EXPECT_NE(showing(root, "Back to notes"), nullptr);
  EXPECT_NE(showing(root, "Search all notes"), nullptr);
}

// Tab from the sidebar through Settings > General: every stop is a named control of the page
// being read, in reading order, and the Microphone picker comes soon after the section list.
TEST_F(MainViewTest, TabWalksSettingsGeneralInReadingOrderWithoutEmptyStops) {
  auto view = show(1100, 900);
  view->openSettings(SettingsCategory::general);
  settle();
  // Both the start of the walk and the mark of its end: the loop stops when Tab has gone round and
  // reached this row again.
  auto* first = find(*view, "row-dictation");
  first->setFocus(Qt::TabFocusReason);
  settle();
  std::vector<QString> stops;
  // The limit keeps a Tab chain that never returns to the start from looping for ever.
  for (int i = 0; i < 40; ++i) {
    // Asked anew at each step and sent the key directly, so the walk follows the real focus and
    // not an assumed order.
    QWidget* at = QApplication::focusWidget();
    ASSERT_NE(at, nullptr);
    QTest::keyClick(at, Qt::Key_Tab);
    settle();
    QWidget* now = QApplication::focusWidget();
    ASSERT_NE(now, nullptr);
    if (now == first)
      break;
    auto* a11y = QAccessible::queryAccessibleInterface(now);
    const QString name = a11y->text(QAccessible::Name);
    EXPECT_FALSE(name.isEmpty()) << "stop " << stops.size() + 1 << " is an unnamed "
                                 << now->metaObject()->className();
    EXPECT_FALSE(view->findChild<QWidget*>("dictationPage") &&
                 view->findChild<QWidget*>("dictationPage")->isAncestorOf(now))
        << "the page Settings replaced";
    stops.push_back(name);
  }
  // Gives the first position of a name, or the number of stops if it was never reached. That is
  // why the two anchor positions are checked against the size before they are compared with
  // others.
  auto at = [&](const QString& name) {
    return int(std::find(stops.begin(), stops.end(), name) - stops.begin());
  };
  const int help = at("Help"), microphone = at("Microphone");
  ASSERT_LT(help, int(stops.size()));
  ASSERT_LT(microphone, int(stops.size()));
  // The order wanted is General, Help, then Profile photo and Microphone, then Transcription
  // language. The Microphone picker may come at most eight stops after Help, which stands here for
  // the end of the section list.
  EXPECT_LT(at("General"), help);
  EXPECT_GT(microphone, help);
  EXPECT_LE(microphone - help, 8);
  EXPECT_LT(at("Profile photo"), microphone);
  EXPECT_LT(microphone, at("Transcription language"));
}

TEST_F(MainViewTest, AvatarShowsTheInitialOfTheName) {
  auto view = show();
  EXPECT_EQ(view->model().avatarInitial(), "A");
  User zed;
  zed.id = 7, zed.email = "zed@example.org", zed.name = "";
  app.state->setUser(zed);
  settle();
  EXPECT_EQ(view->model().avatarInitial(), "Z");
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Spanish chosen while only the basic US-English recogniser is there: the picker says which
// model the language needs; English needs nothing more.
TEST_F(MainViewTest, TheLanguagePickerSaysALanguageNeedsTheSpeechModel) {
  WhisperModelStore::Environment e;
  e.main = &clock;
  e.worker = &clock;
  e.clock = &clock;
  e.settings = app.settings.get();
  e.locale = [] { return SpeechLocale{"en_US"}; };
  // No recogniser can be loaded and the download below never answers, so the model stays unready
  // for the whole test and the note depends on the language alone.
  e.loader = [](const std::filesystem::path&) -> std::shared_ptr<WhisperRecognizer> {
    return nullptr;
  };
  e.disk = [this] {
    return WhisperModelDisk::make(app.dir / "WhisperModels", "owner/repo", "tiny");
  };
  e.download = [](const WhisperModelDisk&, WhisperModelDownload::Progress,
                  WhisperModelDownload::Done) {};
  // Takes the environment by move, so `e` is spent after this line. The store stands before the
  // window and so outlives it.
  WhisperModelStore store(std::move(e));
  speechModel = &store;
  auto view = show();
  view->openSettings(SettingsCategory::general);
  settle();
  ASSERT_NE(view->settingsView(), nullptr);
  auto* row = view->settingsView()->findChild<LanguageRow*>();
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(row->noteLabel()->isVisible());
  // Opens the picker and clicks the visible entry with this accessible name. A failed ASSERT
  // inside returns from the lambda only, and the test continues with its next check.
  auto choose = [&](const char* language) {
    row->button()->click();
    settle();
    SettingsPickerEntry* entry = nullptr;
    for (auto* e : row->popover()->findChildren<SettingsPickerEntry*>())
      if (e->accessibleName() == language && e->isVisible())
        entry = e;
    ASSERT_NE(entry, nullptr) << language;
    entry->click();
    settle();
  };
  choose("Spanish");
  // The setting stores the language code and not the name that was clicked.
  EXPECT_EQ(app.settings->string("transcriptionLanguage"), "es");
  EXPECT_TRUE(row->noteLabel()->isVisible());
  EXPECT_EQ(row->noteLabel()->text().toStdString(),
            "Spanish needs the speech model (Whisper \"tiny\"). Until it is ready, dictation "
            "hears US English only.");
  choose("English");
  EXPECT_FALSE(row->noteLabel()->isVisible());
}

TEST_F(MainViewTest, TheDictationPageShowsTheSpeechModelsStateProgressAndRetry) {
  // A store whose download is answered by the test, with no model on disk.
  WhisperModelDownload::Progress progress;
  // The store hands its two callbacks to the download lambda, which puts them here for the test to
  // call. They are empty until a download starts, and calling an empty std::function throws.
  WhisperModelDownload::Done done;
  int downloads = 0;
  WhisperModelStore::Environment e;
  e.main = &clock;
  e.worker = &clock;
  e.clock = &clock;
  e.settings = app.settings.get();
  e.locale = [] { return SpeechLocale{"en_US"}; };
  e.loader = [](const std::filesystem::path&) -> std::shared_ptr<WhisperRecognizer> {
    return nullptr;
  };
  e.disk = [this] {
    return WhisperModelDisk::make(app.dir / "WhisperModels", "owner/repo", "tiny");
  };
  e.download = [&](const WhisperModelDisk&, WhisperModelDownload::Progress p,
                   WhisperModelDownload::Done d) {
    // Counts the starts, so a retry that only changed the card without downloading would be
    // noticed. A new start also replaces the callbacks kept from the one before.
    ++downloads;
    progress = std::move(p);
    done = std::move(d);
  };
  e.progressInterval = 0;
  WhisperModelStore store(std::move(e));
  speechModel = &store;
  auto view = show();
  app.state->setSelectedSidebarItem(SidebarItem::dictation);
  settle();
  auto* card = view->findChild<SpeechModelCard*>("speechModelCard");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->isVisible());
  EXPECT_EQ(card->titleText(), "The speech model is not ready");
  EXPECT_TRUE(card->detailText().contains("expect rough text"));
  EXPECT_FALSE(card->progressBar()->isVisible());
  // Where a model installed by hand goes, and the file the store takes there.
  const QString install = QString::fromStdString(
      "No connection? Put the model file ggml-tiny.bin (SHA-1 "
      "bd577a113a864445d4c299885e0cb97d4ba92b5f) in the folder " +
      (app.dir / "WhisperModels/models/owner/repo/tiny").string() + ", then press Retry.");
  // The folder named on the card is the one built from the root, repository and model passed to
  // WhisperModelDisk::make above, so a change there must show up in this text.
  EXPECT_EQ(card->installText(), install);
  EXPECT_EQ(card->attemptText(), "");

  // Retry starts the download; its progress shows as it comes.
  QTest::mouseClick(card->retryButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(downloads, 1);
  // Zero per cent stands before any progress was reported. The retry button and the install advice
  // make way while a download runs.
  EXPECT_EQ(card->titleText(), "Downloading the speech model (0%)");
  EXPECT_TRUE(card->progressBar()->isVisible());
  EXPECT_FALSE(card->retryButton()->isVisible());
  EXPECT_EQ(card->attemptText(), "Trying again\u2026");
  EXPECT_EQ(card->installText(), "");
  progress(0.42);
  settle();
  EXPECT_EQ(card->titleText(), "Downloading the speech model (42%)");
  // The bar counts in thousandths: 0.42 gives 420, while the title shows the same fraction as 42%.
  EXPECT_EQ(card->progressBar()->value(), 420);

  // A failed download says so and offers the retry again, which downloads again.
  done(WhisperModelFailure::download);
  settle();
  EXPECT_EQ(card->titleText(), "The speech model could not be downloaded");
  EXPECT_TRUE(card->retryButton()->isVisible());
  EXPECT_FALSE(card->progressBar()->isVisible());
  // Matches the shape of the time and not its value, so the test does not depend on the time of
  // day.
  const QRegularExpression failedAt("^Tried again at \\d\\d:\\d\\d:\\d\\d: it failed\\.$");
  EXPECT_TRUE(failedAt.match(card->attemptText()).hasMatch()) << card->attemptText().toStdString();
  EXPECT_EQ(card->installText(), install);

  // Offline, a retry fails within the same moment: the card still shows that it tried.
  QTest::keyClick(card->retryButton(), Qt::Key_Space);
  // The key is sent without settling, so this text has to be there before any work waiting on the
  // clock has run. Otherwise a failure in the same moment would leave no sign of the attempt.
  EXPECT_EQ(card->attemptText(), "Trying again\u2026");
  done(WhisperModelFailure::download);
  settle();
  EXPECT_EQ(downloads, 2);
  EXPECT_TRUE(failedAt.match(card->attemptText()).hasMatch()) << card->attemptText().toStdString();
  view.reset();
}

// A model file put in the model folder by hand and refused by its check, and a download that
// fails: the card says that the file was checked and refused and why the download failed. The
// store, its real download over HTTP on 127.0.0.1 and the card of the Dictation page.
TEST_F(MainViewTest, TheSpeechModelCardSaysAFileInPlaceWasRefusedAndWhyTheDownloadFailed) {
  const std::string pinned = "bd577a113a864445d4c299885e0cb97d4ba92b5f"; // ggml-tiny.bin
  const std::string placed = "not the model"; // its SHA-1 is computed below
  // Computed here rather than written down, so the expected message follows the placed text if
  // that is ever changed.
  Crypto::Digest digest(Crypto::Digest::Algorithm::sha1);
  digest.update(placed);
  const std::string placedSha1 = Crypto::hex(digest.finish());
  const std::string refused = "The model file ggml-tiny.bin in the model folder was checked and "
                              "refused: its SHA-1 is " +
                              placedSha1 + ", not " + pinned + ".";
  struct Case {
    const char* name;
    bool fileInPlace;
    int status; // the mirror's answer; 0: nothing listens
    std::string reason;
  };
  // The file and the mirror vary separately, so the card must combine the two facts correctly. The
  // third case has no file, and there the refusal must not be mentioned.
  const Case cases[] = {
      {"a wrong file, nothing listening", true, 0, "could not connect to the server"},
      {"a wrong file, the mirror answers 404", true, 404,
       "the server answered with HTTP status 404"},
      {"no file, the mirror answers 503", false, 503, "the server answered with HTTP status 503"},
  };
  HttpSession http{HttpSession::Configuration{5, 0, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingServer mirror;
    mirror.replyAlways({c.status, "no", "text/plain"});
    // The folder carries the status in its name, so a file placed in one round cannot be found in
    // the next.
    const auto disk = WhisperModelDisk::make(
        app.dir / ("WhisperModels-" + std::to_string(c.status)), "owner/repo", "tiny");
    if (c.fileInPlace) {
      // An output stream creates the file but not its folders. The stream is a temporary, so the
      // file is written out and closed at the end of that statement, before the store can look at
      // it.
      std::filesystem::create_directories(disk.modelFolder);
      std::ofstream(disk.modelFile(), std::ios::binary) << placed;
    }
    WhisperModelDownload::Options options;
    options.http = &http;
    // Asked for when the download runs and holding references to this round's case and mirror,
    // which both outlive the store. For status 0 it points to a port where nothing listens, and
    // the mirror is never asked.
    options.address = [&] {
      return c.status ? mirror.base() + "/mirror" : std::string("http://127.0.0.1:1");
    };
    WhisperModelStore::Environment e;
    e.main = &clock;
    e.worker = &clock;
    e.clock = &clock;
    e.settings = app.settings.get();
    e.locale = [] { return SpeechLocale{"en_US"}; };
    e.loader = [](const std::filesystem::path&) -> std::shared_ptr<WhisperRecognizer> {
      return nullptr;
    };
    e.disk = [disk] { return disk; };
    e.download = WhisperModelDownload::with(options);
    WhisperModelStore store(std::move(e));
    speechModel = &store;
    auto view = show();
    app.state->setSelectedSidebarItem(SidebarItem::dictation);
    settle();
    auto* card = view->findChild<SpeechModelCard*>("speechModelCard");
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card->retryButton(), Qt::LeftButton);
    // This is a real download attempt over sockets, so it gets a longer limit than the pool's
    // short replies.
    ASSERT_TRUE(pumpUntil([&] { return !store.preparation().isRunning(); }, 20));
    EXPECT_EQ(card->titleText(), "The speech model could not be downloaded");
    const std::string detail = card->detailText().toStdString();
    // Compares two truths: the refusal must be in the text exactly when a file was placed.
    EXPECT_EQ(detail.find(refused) != std::string::npos, c.fileInPlace) << detail;
    EXPECT_NE(detail.find("The download failed: " + c.reason + "."), std::string::npos) << detail;
    // A file that failed its check must not make the model count as complete.
    EXPECT_FALSE(disk.isComplete());
    // At half the width of a 2x screen (640, the sidebar collapsed) its texts wrap into more
    // lines: they stack whole, each below the last, inside the card.
    view->resize(628, 760);
    settle();
    EXPECT_EQ(testing::cutLabels(*card), std::vector<std::string>{});
    // The lowest free line so far, in the card's coordinates. A label at 0 with height 20 has its
    // QRect bottom at 19, so the next one may start at 20.
    int below = 0;
    for (const char* name :
         {"speechModelTitle", "speechModelDetail", "speechModelAttempt", "speechModelInstall"}) {
      auto* label = card->findChild<QLabel*>(name);
      // Labels that are absent or hidden take no room and are left out of the stack.
      if (!label || !label->isVisible())
        continue;
      const QRect box(label->mapTo(card, QPoint(0, 0)), label->size());
      EXPECT_GE(box.top(), below) << name << " overlaps the text above it";
      below = box.bottom() + 1;
    }
    EXPECT_LE(below, card->height()) << "the last text runs past the card";
    // The window goes first because it uses the store, which dies at the end of the round. The
    // fixture's pointer is cleared for the same reason.
    view.reset();
    speechModel = nullptr;
  }
}

TEST_F(MainViewTest, AThemeChangeRedrawsTheOpenSettingsPageAndTheSidebarInTheNewColours) {
  // The theme is shared by the whole process, so the one found here is put back at the end for the
  // tests that follow.
  const bool wasDark = DesktopAppearance::isDark();
  DesktopAppearance appearance;
  appearance.apply(ThemePreference::dark);
  auto view = show();
  view->openSettings(SettingsCategory::hotkey);
  settle();
  // Becomes null when the page is destroyed, which is how the test can tell a page made again from
  // one merely repainted. The sidebar's label below is held by a plain pointer, since it must stay
  // the same object and only change its colours.
  QPointer<QWidget> before = view->pageAbove();
  ASSERT_NE(before, nullptr);
  auto* notesLabel = find<ShellButtonBody>(*view, "row-notes")->findChild<QLabel*>();
  ASSERT_NE(notesLabel, nullptr);
  EXPECT_EQ(notesLabel->palette().color(QPalette::WindowText),
            toQColor(AppColor::textPrimary.resolved(true)));

  appearance.apply(ThemePreference::light);
  settle();
  // Processing events leaves deleteLater requests queued when no event loop is running, so they
  // are sent by hand. Without this the old page would still exist.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The page is made again, on the same category, in the light colours.
  EXPECT_TRUE(before.isNull());
  ASSERT_NE(view->pageAbove(), nullptr);
  EXPECT_EQ(view->pageAbove()->objectName(), "settingsPage");
  EXPECT_EQ(view->model().settingsCategory, SettingsCategory::hotkey);
  // Lightness runs from 0 to 255, so 128 asks for the lighter half without tying the test to one
  // shade.
  EXPECT_GE(view->pageAbove()->palette().color(QPalette::Window).lightness(), 128);
  // The sidebar's labels are dark on the light sidebar.
  EXPECT_EQ(notesLabel->palette().color(QPalette::WindowText),
            toQColor(AppColor::textPrimary.resolved(false)));
  appearance.apply(wasDark ? ThemePreference::dark : ThemePreference::light);
  settle();
}

TEST_F(MainViewTest, ALiveThemeSwitchRecoloursTheLibraryHeadingsAndTheTypedSearch) {
  const bool wasDark = DesktopAppearance::isDark();
  DesktopAppearance appearance;
  appearance.apply(ThemePreference::dark);
  auto view = show();
  // One label carries the three headings in turn, so a colour kept from an earlier heading would
  // show up on a later one.
  QLabel* heading = view->libraryPageView()->titleLabel();
  auto* search = find<QLineEdit>(*view, "searchText");
  struct Shown {
    SidebarItem page;
    const char* search;
    const char* heading;
  };
  const Shown shown[] = {{SidebarItem::notes, "", "Your notes"},
                         {SidebarItem::meetingNotes, "", "Meeting notes"},
                         {SidebarItem::notes, "plan", "Search"}};
  // Each heading, drawn once before the switch, in the colours of the theme switched to, both
  // ways; the text typed in the sidebar's search field too.
  for (const auto& [theme, dark] :
       {std::pair{ThemePreference::light, false}, std::pair{ThemePreference::dark, true}}) {
    // The window starts dark, so the first round draws the headings in dark and switches to light;
    // the second draws them in light and switches back. Each heading has thus been shown in the
    // old colours before the new ones are checked.
    for (const auto& s : shown) {
      app.state->setSelectedSidebarItem(s.page);
      view->model().setSearchText(s.search);
      settle();
      ASSERT_EQ(heading->text().toStdString(), s.heading);
    }
    appearance.apply(theme);
    settle();
    for (const auto& s : shown) {
      SCOPED_TRACE(std::string(s.heading) + (dark ? " in dark" : " in light"));
      app.state->setSelectedSidebarItem(s.page);
      view->model().setSearchText(s.search);
      settle();
      // The heading takes its colour from the notes palette and the search field from the shell's,
      // so each is compared with its own source.
      EXPECT_EQ(heading->palette().color(QPalette::WindowText),
                AppPalette::textPrimary.resolved(dark));
      EXPECT_EQ(search->palette().color(QPalette::Text),
                toQColor(AppColor::textPrimary.resolved(dark)));
    }
  }
  view->model().setSearchText("");
  appearance.apply(wasDark ? ThemePreference::dark : ThemePreference::light);
  settle();
}

TEST_F(MainViewTest, TheFocusRingShowsOnlyWhereTheKeyboardMovedTheFocus) {
  auto view = show();
  auto* dictation = find(*view, "row-dictation");
  auto* notes = find(*view, "row-notes");
  // Focus that arrives because the window became active is real focus, so the row has it, but no
  // key was pressed to move it there.
  dictation->setFocus(Qt::ActiveWindowFocusReason);
  settle();
  EXPECT_TRUE(dictation->hasFocus());
  EXPECT_FALSE(dictation->showsFocusRing()) << "the window's own focus draws no ring";
  QTest::mouseClick(notes, Qt::LeftButton);
  settle();
  EXPECT_FALSE(notes->showsFocusRing());
  // Focus moved by the program after a click (a page closing) draws no ring either.
  dictation->setFocus(Qt::TabFocusReason);
  // The reason given is Tab, yet no key was pressed since the click. The reason alone must
  // therefore not be enough to draw the ring.
  EXPECT_FALSE(dictation->showsFocusRing());
  // Tab and Shift+Tab do.
  QTest::keyClick(dictation, Qt::Key_Tab);
  settle();
  // Gives null if the next stop is not a shell button, and the check below then ends the test
  // before the pointer is used.
  auto* focused = qobject_cast<ShellButtonBody*>(QApplication::focusWidget());
  ASSERT_NE(focused, nullptr);
  EXPECT_TRUE(focused->showsFocusRing());
  QTest::keyClick(focused, Qt::Key_Backtab);
  settle();
  // Going back puts the ring on the row that had none a moment ago and takes it from the one just
  // left, so only the focused button has it.
  EXPECT_TRUE(dictation->hasFocus());
  EXPECT_TRUE(dictation->showsFocusRing());
  EXPECT_FALSE(focused->showsFocusRing());
}

TEST_F(MainViewTest, SearchingWhileSettingsIsOpenShowsTheResultsNotTheOpenNote) {
  auto view = show();
  Note first, second;
  first.id = 1, first.userId = 7, first.title = "Quarterly report", first.transcript = "numbers";
  first.createdAt = "2026-12-01T10:00:00Z";
  second.id = 2, second.userId = 7, second.title = "Groceries", second.transcript = "apples";
  second.createdAt = "2026-12-02T10:00:00Z";
  app.state->setNotes({first, second});
  app.state->setSelectedSidebarItem(SidebarItem::notes);
  settle();
  // A direct write to the library state goes unnoticed, so changed() must follow for the window to
  // open the note.
  view->model().library.selectedNoteId = 2; // the note opened last
  view->model().changed();
  settle();
  ASSERT_NE(view->libraryPage()->findChild<QWidget*>("noteDetail"), nullptr);
  view->openSettings(SettingsCategory::general);
  settle();
  ASSERT_EQ(view->pageAbove()->objectName(), "settingsPage");
  EXPECT_TRUE(find(*view, "row-settings")->style().selected);

  // A query that matches nothing: no note, the empty results; the Settings row stays selected.
  view->model().setSearchText("zebra");
  settle();
  EXPECT_EQ(view->pageAbove(), nullptr);
  EXPECT_TRUE(view->libraryPage()->isVisible());
  auto* detail = view->libraryPage()->findChild<QWidget*>("noteDetail");
  // The detail screen may be destroyed or only hidden; either is accepted, as long as it does not
  // show in place of the results.
  EXPECT_TRUE(!detail || !detail->isVisible()) << "the last opened note does not show";
  EXPECT_TRUE(view->libraryPageView()->emptyState()->isVisible());
  EXPECT_EQ(view->libraryPageView()->emptyTitle()->text(), "No matching notes");
  // The results come from the library page, yet the sidebar still points to Settings, because that
  // is the page to which clearing the search returns.
  EXPECT_TRUE(find(*view, "row-settings")->style().selected);
  EXPECT_FALSE(find(*view, "row-notes")->style().selected);

  // A query that matches shows just that note's card.
  view->model().setSearchText("quarterly");
  settle();
  EXPECT_FALSE(view->libraryPageView()->emptyState()->isVisible());
  ASSERT_NE(view->libraryPageView()->row(1), nullptr);
  EXPECT_TRUE(view->libraryPageView()->row(1)->isVisible());
  // The lower-case query finds "Quarterly report", so case does not matter. Note 2 may keep a row
  // object from earlier, provided it is not visible.
  EXPECT_TRUE(!view->libraryPageView()->row(2) || !view->libraryPageView()->row(2)->isVisible());

  // Clearing the search brings the settings page back.
  view->model().setSearchText("");
  settle();
  EXPECT_EQ(view->pageAbove()->objectName(), "settingsPage");
  EXPECT_TRUE(find(*view, "row-settings")->style().selected);
}

TEST_F(MainViewTest, RevealingAPresentNoteOpensItsScreenAndSearchHidesIt) {
  auto view = show();
  Note meeting;
  meeting.id = 5, meeting.userId = 7, meeting.title = "Standup", meeting.transcript = "text";
  meeting.createdAt = "2026-12-01T10:00:00Z", meeting.workflowType = "meeting";
  app.state->setNotes({meeting});
  // A search is active first, because results would cover the revealed note; the reveal has to
  // clear it.
  view->model().setSearchText("typed");
  // The request comes by name and id through the notification centre, not through the window's
  // interface. Note 5 is a meeting, so the Meeting notes item must be chosen along with it.
  notices.post("openMeetingNote", 5);
  settle();
  EXPECT_EQ(app.state->selectedSidebarItem(), SidebarItem::meetingNotes);
  EXPECT_EQ(view->model().library.searchText, "");
  auto* screen = view->libraryPage()->findChild<QWidget*>("noteDetail");
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->isVisible());
  // Switching to another page keeps the note open underneath.
  key(view.get(), Qt::Key_1, Qt::ControlModifier);
  // The id stays selected while Insights lies on top, so coming back with Ctrl+4 finds the note's
  // screen again and not the list.
  EXPECT_EQ(view->model().library.selectedNoteId, 5);
  key(view.get(), Qt::Key_4, Qt::ControlModifier);
  EXPECT_NE(view->libraryPage()->findChild<QWidget*>("noteDetail"), nullptr);
}

// Animations are driven by hand: each is found by name and moved to a point of its run.
TEST_F(MainViewTest, TransitionsFollowTheShellCurveUnlessMotionIsReduced) {
  QEasingCurve curve = ShellMotion::shellCurve();
  EXPECT_DOUBLE_EQ(curve.valueForProgress(0), 0);
  EXPECT_DOUBLE_EQ(curve.valueForProgress(1), 1);
  // A quarter of the time covers about 76% of the way. The fade's curve, checked next, is
  // symmetric and stands halfway at half time.
  EXPECT_NEAR(curve.valueForProgress(0.25), 0.7649, 1e-3); // fast out, slow to settle
  EXPECT_NEAR(WidgetFade::easeInOut().valueForProgress(0.5), 0.5, 1e-3);

  // Only the window's own reading changes; the process-wide reader set in SetUp still answers
  // true.
  reduceMotion = false;
  auto view = show();
  auto* sidebar = view->findChild<QWidget*>("sidebarColumn");
  ASSERT_EQ(sidebar->width(), 248);

  // The collapse runs along the curve and ends at the collapsed width.
  view->model().toggleSidebar();
  settle();
  // Moving the animation's time by hand keeps the test independent of the machine's speed: at 55
  // ms the width must lie strictly between 248 and 76, and at the full duration it must be exactly
  // 76.
  auto* slide = sidebar->findChild<QVariantAnimation*>("sidebarMotion");
  ASSERT_NE(slide, nullptr);
  EXPECT_EQ(slide->duration(), ShellMotion::shellMilliseconds);
  slide->setCurrentTime(55);
  EXPECT_LT(sidebar->width(), 248);
  EXPECT_GT(sidebar->width(), 76);
  slide->setCurrentTime(ShellMotion::shellMilliseconds);
  settle();
  EXPECT_EQ(sidebar->width(), 76);

  // A page change fades the page area in; the effect goes once it is opaque.
  auto* area = view->findChild<QWidget*>("pageArea");
  view->appState().setSelectedSidebarItem(SidebarItem::insights);
  settle();
  auto* fade = area->findChild<QAbstractAnimation*>("fadeMotion");
  ASSERT_NE(fade, nullptr);
  // The fade starts from fully transparent. At its end the effect must be removed, not just left
  // at full opacity, which the null check below confirms.
  EXPECT_DOUBLE_EQ(qobject_cast<QGraphicsOpacityEffect*>(area->graphicsEffect())->opacity(), 0);
  fade->setCurrentTime(ShellMotion::shellMilliseconds);
  settle();
  EXPECT_EQ(area->graphicsEffect(), nullptr);

  // The recording fades out untouchable, then goes.
  view->model().setShowRecording(true);
  settle();
  QPointer<QWidget> recording = view->recordingView();
  ASSERT_NE(recording, nullptr);
  // Brings the recording's fade-in forward before it is dismissed, so the fade-out starts from a
  // recording that has begun to show.
  recording->findChild<QAbstractAnimation*>("fadeMotion")->setCurrentTime(250);
  view->model().recordingDismissed();
  settle();
  // The window lets go of the recording at once, while the widget lives on for its fade. During
  // that time it must pass the mouse through, and the sidebar must already be usable.
  EXPECT_EQ(view->recordingView(), nullptr);
  ASSERT_NE(recording, nullptr);
  EXPECT_TRUE(recording->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_TRUE(sidebar->isEnabled());
  recording->findChild<QAbstractAnimation*>("fadeMotion")
      ->setCurrentTime(ShellMotion::recordingMilliseconds);
  // The end of the fade only asks for the deletion; sending the deferred deletes carries it out,
  // and the guarded pointer then turns null.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(recording, nullptr);

  // A hover eases out over 0.15 s.
  auto* instagram = find(*view, "social-Instagram");
  // The event is made by hand, so the hover does not depend on where the real pointer is. The
  // leave event further down is made in the same way.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(instagram, &enter);
  auto* hover = instagram->findChild<QVariantAnimation*>("hoverMotion");
  ASSERT_NE(hover, nullptr);
  EXPECT_EQ(hover->duration(), ShellMotion::hoverMilliseconds);
  hover->setCurrentTime(ShellMotion::hoverMilliseconds);
  EXPECT_DOUBLE_EQ(hover->currentValue().toDouble(), 1.0);

  // Under reduce motion everything applies at once and nothing is left running.
  reduceMotion = true;
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(instagram, &leave);
  // No animation object may be left behind, not even a stopped one, so the search by name must
  // find nothing.
  EXPECT_EQ(instagram->findChild<QVariantAnimation*>("hoverMotion"), nullptr);
  view->model().toggleSidebar();
  view->appState().setSelectedSidebarItem(SidebarItem::dictation);
  settle();
  // The sidebar was still collapsed at 76, so this toggle opens it to 248 in one step.
  EXPECT_EQ(sidebar->width(), 248);
  EXPECT_EQ(sidebar->findChild<QVariantAnimation*>("sidebarMotion"), nullptr);
  EXPECT_EQ(area->findChild<QAbstractAnimation*>("fadeMotion"), nullptr);
}

} // namespace
} // namespace orv
