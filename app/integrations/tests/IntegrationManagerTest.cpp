// The integration manager over recording plugin doubles and the application's own plugins: its
// default and enabled-list rules, lastError, change forwarding and the one-time legacy Google
// clean-up (a file secret store, a loopback revocation endpoint); the WhatsApp plugin with
// desktop files in a throwaway data folder and the Apple calendar plugin on a private EDS.
#include "app/integrations/IntegrationManager.h"
#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/integrations/AppleCalendarPlugin.h"
#include "app/integrations/GmailPlugin.h"
#include "app/integrations/GoogleCalendarPlugin.h"
#include "app/integrations/IntegrationCredentials.h"
#include "app/integrations/IntegrationError.h"
#include "app/integrations/WhatsAppPlugin.h"
#include "app/integrations/tests/RecordingIntegrationPlugin.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "base/tests/RunUntil.h"
#include "platform/calendar/EdsCalendarStore.h"
#include "platform/calendar/tests/PrivateEds.h"
#include "platform/http/HttpSession.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/keychain/FileSecretStore.h"
#include "platform/websession/LoopbackWebAuthSession.h"
#include "platform/workspace/DesktopEntries.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace orv {
namespace {

using PluginState = IntegrationConnectionState;
using ManagedPlugins = std::vector<std::shared_ptr<IntegrationPlugin>>;

using testing::RecordingIntegrationPlugin;

// The double starts in the given state, so a test can have a plugin connected without running a
// connect through the manager.
std::shared_ptr<RecordingIntegrationPlugin>
recordingPlugin(const std::string& id, IntegrationCategory category,
                PluginState state = PluginState::disconnected) {
  return std::make_shared<RecordingIntegrationPlugin>(id, category, state);
}

// The settings and the keychain outlive each manager built in a test, so a second manager sees
// what the first one stored, much like a restart of the application.
class IntegrationManagerTest : public ::testing::Test {
protected:
  // Hands out pointers to the fixture's members, so whatever is built from it must not outlive the
  // fixture. The calendar store is not set here.
  IntegrationEnvironment environment() {
    IntegrationEnvironment e;
    e.keychain = &keychain;
    e.defaults = &settings;
    e.main = &clock;
    e.background = &pool;
    e.http = http;
    // Revocations go to the recording server on this machine, whose port is only known at run
    // time.
    e.googleRevocationURL = "http://127.0.0.1:" + std::to_string(revocation.port()) + "/revoke";
    // An empty list of folders hides the desktop files of the machine running the tests, so no
    // installed application changes a result.
    e.desktopEntries = [] { return DesktopEntries(std::vector<std::filesystem::path>{}); };
    return e;
  }
  std::unique_ptr<IntegrationManager> managerOf(ManagedPlugins plugins) {
    // The factory holds its own copy of the plugin list and ignores the environment passed to it,
    // so the manager gets exactly the doubles that the test still holds pointers to.
    return std::make_unique<IntegrationManager>(
        environment(), [plugins](const IntegrationEnvironment&) { return plugins; });
  }
  // Treats a missing list as an empty one. Tests that care about the difference read the setting
  // directly.
  std::vector<std::string> enabled() const {
    return settings.stringList(IntegrationManager::enabledKey).value_or(std::vector<std::string>{});
  }
  // The completion may need queued work, so runUntil keeps the manual clock going until it has
  // come. A failed connect completes as well: done says that it ended, not that it succeeded. Like
  // any ASSERT in a helper, this one ends only the helper and not the test.
  void connect(IntegrationManager& m, const std::string& id) {
    bool done = false;
    m.connect(m.plugin(id), [&] { done = true; });
    ASSERT_TRUE(test::runUntil(clock, [&] { return done; }));
  }
  // Completes like connect: a failed disconnect counts as done too, and its error is found in
  // lastError.
  void disconnect(IntegrationManager& m, const std::string& id) {
    bool done = false;
    m.disconnect(m.plugin(id), [&] { done = true; });
    ASSERT_TRUE(test::runUntil(clock, [&] { return done; }));
  }
  // Goes through the same account mapping as the plugins' credentials, so keys are given here in
  // their short form.
  bool hasSecret(const std::string& key) {
    return keychain.read(IntegrationCredentials::account(key)).has_value();
  }

  // Declared first and so destroyed last, because the settings file and the secret store below
  // live inside it.
  testing::TempFolder folder{"orv-integrations"};
  SettingsStore settings{folder.path() / "settings.json"};
  FileSecretStore secrets{folder.path() / "keychain"};
  KeychainManager keychain{secrets, "com.orvindle.integrations-test"};
  ManualClock clock;
  WorkerPool pool{2};
  test::RecordingServer revocation;
  std::shared_ptr<HttpSession> http = std::make_shared<HttpSession>(); // closed before the server
};

} // namespace

TEST_F(IntegrationManagerTest, AConnectMakesTheDefaultOnlyWhenThereIsNoneOrItIsAlone) {
  // Each row states what the Apple double's state and the stored default are before Google
  // connects, and which default is expected afterwards.
  struct Row {
    const char* name;
    PluginState appleState;
    std::string storedDefault;
    std::string defaultAfter;
  } rows[] = {
      {"another connected default stays", PluginState::connected, "apple_calendar",
       "apple_calendar"},
      {"no default yet", PluginState::connected, "", "google_calendar"},
      {"alone beats a stale default", PluginState::disconnected, "apple_calendar",
       "google_calendar"},
  };
  // The default is rewritten for each row, but the enabled list is carried over from one to the
  // next, which the check after the loop makes use of.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    settings.set(IntegrationManager::defaultCalendarKey, row.storedDefault);
    auto m =
        managerOf({recordingPlugin("apple_calendar", IntegrationCategory::calendar, row.appleState),
                   recordingPlugin("google_calendar", IntegrationCategory::calendar)});
    connect(*m, "google_calendar");
    // In the third row the stored default is a disconnected plugin, so Google is the only
    // connected calendar and takes its place. In the first row Apple is connected and keeps it.
    EXPECT_EQ(m->defaultCalendarPluginId(), row.defaultAfter);
    // The defaults are kept per category: connecting a calendar must not touch the one for e-mail.
    EXPECT_EQ(m->defaultEmailPluginId(), "");
  }
  // Three connects in three managers leave a single entry, so enabling does not append an id that
  // is already listed.
  EXPECT_EQ(enabled(), std::vector<std::string>{"google_calendar"}); // enabled once

  // The settings still hold google_calendar as enabled from the rows above, which is why it leads
  // the lists expected below although this manager has no such plugin.
  auto m = managerOf({recordingPlugin("gmail", IntegrationCategory::email),
                      recordingPlugin("outlook_email", IntegrationCategory::email),
                      recordingPlugin("whatsapp", IntegrationCategory::messaging)});
  connect(*m, "gmail");
  connect(*m, "outlook_email");
  connect(*m, "whatsapp");
  // gmail connected first with no default stored, so it became the default; outlook_email came
  // second and did not replace it.
  EXPECT_EQ(m->defaultEmailPluginId(), "gmail");
  EXPECT_EQ(settings.string(IntegrationManager::defaultEmailKey), "gmail");
  EXPECT_EQ(enabled(),
            (std::vector<std::string>{"google_calendar", "gmail", "outlook_email", "whatsapp"}));
  // whatsapp is connected as well but belongs to messaging, so it is not counted.
  EXPECT_EQ(m->connectedEmailPlugins().size(), 2u);

  // Disconnecting one that is not the default leaves the defaults; the default's own
  // disconnect clears it and promotes nobody.
  disconnect(*m, "outlook_email");
  EXPECT_EQ(m->defaultEmailPluginId(), "gmail");
  disconnect(*m, "gmail");
  EXPECT_EQ(m->defaultEmailPluginId(), "");
  // Disconnecting also takes a plugin off the enabled list, and the remaining entries keep their
  // order.
  EXPECT_EQ(enabled(), (std::vector<std::string>{"google_calendar", "whatsapp"}));
}

TEST_F(IntegrationManagerTest, LastErrorKeepsFailuresButNotCancelledSignIns) {
  auto gmail = recordingPlugin("gmail", IntegrationCategory::email);
  auto m = managerOf({gmail});
  // The double fails every operation with this exception until it is replaced, which covers
  // connect and disconnect alike.
  gmail->failure = std::make_exception_ptr(IntegrationError::apiError("denied"));
  connect(*m, "gmail");
  EXPECT_EQ(m->lastError(), "API error: denied");
  // A failed connect must leave no trace besides the error: no enabled entry and no default.
  EXPECT_TRUE(enabled().empty());
  EXPECT_EQ(m->defaultEmailPluginId(), "");

  // The earlier message serves as a marker: if it is still there after the cancelled connect, the
  // cancellation was not recorded.
  gmail->failure = std::make_exception_ptr(IntegrationError::cancelled());
  connect(*m, "gmail");
  EXPECT_EQ(m->lastError(), "API error: denied");
  // The exception for cancelled operations applies to connecting only; the same error from a
  // disconnect does replace the message.
  disconnect(*m, "gmail");
  EXPECT_EQ(m->lastError(), "Operation was cancelled.");

  gmail->failure = nullptr; // a success does not clear it
  connect(*m, "gmail");
  EXPECT_EQ(m->lastError(), "Operation was cancelled.");
  // Since successes leave the error alone, it takes an explicit reset like this one to clear it.
  m->setLastError(std::nullopt);
  EXPECT_EQ(m->lastError(), std::nullopt);
}

TEST_F(IntegrationManagerTest, LookupsAndTheEnabledList) {
  auto m = managerOf(
      {recordingPlugin("gmail", IntegrationCategory::email),
       recordingPlugin("apple_calendar", IntegrationCategory::calendar, PluginState::connected),
       recordingPlugin("outlook_email", IntegrationCategory::email)});
  // Ids are compared with their case, and an unknown id gives a null pointer.
  EXPECT_EQ(m->plugin("Gmail"), nullptr);
  EXPECT_EQ(m->plugin("gmail"), m->plugins()[0]);
  auto email = m->pluginsInCategory(IntegrationCategory::email);
  ASSERT_EQ(email.size(), 2u);
  // The plugins of a category come in the order of the full list, with the calendar between the
  // two left out.
  EXPECT_EQ(email[1]->id(), "outlook_email");
  EXPECT_TRUE(m->pluginsInCategory(IntegrationCategory::automation).empty());
  // Only the state counts here: the double was created connected and never went through the
  // manager.
  EXPECT_EQ(m->connectedCalendarPlugins().size(), 1u);

  // The list is written back also when nothing changes.
  settings.remove(IntegrationManager::enabledKey);
  m->setPluginEnabled("gmail", false);
  // Read directly, because enabled() would hide the difference between a stored empty list and
  // none.
  EXPECT_EQ(settings.stringList(IntegrationManager::enabledKey), std::vector<std::string>{});
  m->setPluginEnabled("gmail", true);
  // Enabling twice must not produce a second entry.
  m->setPluginEnabled("gmail", true);
  EXPECT_EQ(enabled(), std::vector<std::string>{"gmail"});
}

TEST_F(IntegrationManagerTest, OwnPluginsAreForwardedAfterTheirOwnAnnouncement) {
  auto whatsApp = std::make_shared<WhatsAppPlugin>(environment());
  auto stranger = recordingPlugin("stranger", IntegrationCategory::automation);
  auto m = managerOf({whatsApp, stranger});
  // Both signals write into one list, so it shows who announced and in which order.
  std::vector<std::string> order;
  whatsApp->connectionStateChanged.connect([&] { order.push_back("plugin"); });
  m->changed.connect([&] { order.push_back("manager"); });
  // Called on the plugin itself and not through the manager, so the manager can learn of it only
  // from the plugin's signal.
  whatsApp->connect([](Outcome<std::monostate>) {});
  // connecting, the desktop app looked up, connected: three announcements of the plugin's...
  EXPECT_EQ(order, (std::vector<std::string>{"plugin", "plugin"}));
  // Two announcements have come at once with no forward between them. Running the queue brings the
  // third one and the three forwards, so listeners of the manager see a state the plugin has
  // already finished changing.
  clock.runPending();
  // ...each forwarded afterwards.
  EXPECT_EQ(std::count(order.begin(), order.end(), "manager"), 3);
  EXPECT_EQ(order.front(), "plugin");

  order.clear();
  stranger->connect([](Outcome<std::monostate>) {}); // not one of the application's classes
  clock.runPending();
  EXPECT_TRUE(order.empty());

  // Forwards still queued when the manager goes are dropped; the plugin no longer reaches it.
  whatsApp->disconnect([](Outcome<std::monostate>) {});
  // The manager is destroyed while the clock still holds queued work. Running that work next must
  // neither touch the dead manager nor add to its listeners.
  m.reset();
  clock.runPending();
  // The one slot left is the test's own, so the manager removed its connection when it was
  // destroyed.
  EXPECT_EQ(whatsApp->connectionStateChanged.slotCount(), 1u);
}

TEST_F(IntegrationManagerTest, AFirstStartWithoutLegacyDataOnlyMarksTheCleanUp) {
  // A Google token alone does not count as legacy data: with no other trace of it, the token has
  // to survive the first start.
  keychain.save("tok-gmail", IntegrationCredentials::account("gmail_access_token"));
  auto m = managerOf({});
  // A fresh start stores an empty enabled list, where there was none before.
  EXPECT_EQ(settings.stringList(IntegrationManager::enabledKey), std::vector<std::string>{});
  // The flag is set even though nothing was removed, so later starts skip the search.
  EXPECT_EQ(settings.boolean(IntegrationManager::legacyGoogleCleanupKey), true);
  EXPECT_TRUE(hasSecret("gmail_access_token"));
  clock.runPending();
  // Checked after the queue has run, so a revocation posted to the clock would have had its chance
  // to start.
  EXPECT_EQ(revocation.count(), 0u);
}

TEST_F(IntegrationManagerTest, LegacyDataRemovesGoogleTokensAndRevokesEachOnce) {
  settings.set("google_drive_folder_id", std::string("folder-9"));
  settings.set("google_docs_access_token", std::string("stray"));
  settings.set(IntegrationManager::enabledKey,
               std::vector<std::string>{"google_docs", "gmail", "google_drive", "google_calendar"});
  settings.set(IntegrationManager::defaultEmailKey, std::string("gmail"));
  // tok-A lies under two keys and must be sent once. tok-B and tok-D are access tokens with a
  // refresh token of the same service beside them and are not sent. tok-M belongs to another
  // provider and must be left alone, and the folder id is no token at all.
  const std::pair<const char*, const char*> stored[] = {
      {"gmail_refresh_token", "tok-A"},          {"gmail_access_token", "tok-B"},
      {"google_calendar_access_token", "tok-A"}, {"google_docs_refresh_token", "tok-C"},
      {"google_docs_access_token", "tok-D"},     {"google_drive_folder_id", "f"},
      {"outlook_email_access_token", "tok-M"},
  };
  for (auto [key, value] : stored)
    keychain.save(value, IntegrationCredentials::account(key));

  bool flagSetBeforePlugins = false;
  // The factory runs inside the constructor, so the variable captures whether the flag was already
  // stored when the plugins were about to be built.
  IntegrationManager m(environment(), [&](const IntegrationEnvironment& e) {
    flagSetBeforePlugins = settings.boolValue(IntegrationManager::legacyGoogleCleanupKey);
    return IntegrationManager::standardPlugins(e);
  });
  EXPECT_TRUE(flagSetBeforePlugins);
  // Some of these keys were never stored; the list covers them all, so a key that is missed in the
  // clean-up shows up by name.
  for (const char* key :
       {"gmail_refresh_token", "gmail_access_token", "google_calendar_refresh_token",
        "google_calendar_access_token", "google_docs_refresh_token", "google_docs_access_token",
        "google_drive_refresh_token", "google_drive_access_token", "google_docs_folder_id",
        "google_drive_folder_id"})
    EXPECT_FALSE(hasSecret(key)) << key;
  EXPECT_TRUE(hasSecret("outlook_email_access_token"));
  for (const char* key :
       {"google_docs_access_token", "google_drive_access_token", "google_docs_refresh_token",
        "google_drive_refresh_token", "google_docs_folder_id", "google_drive_folder_id"})
    EXPECT_FALSE(settings.contains(key)) << key;
  // Only the two dropped services leave the list; the others stay in their order, even though
  // their tokens are gone.
  EXPECT_EQ(enabled(), (std::vector<std::string>{"gmail", "google_calendar"}));
  // The default survives although gmail is disconnected now, so signing in again finds the choice
  // still in place.
  EXPECT_EQ(m.defaultEmailPluginId(), "gmail");
  // The plugins take their state from the stored tokens, so the tokens have to be gone before the
  // plugins are built. Otherwise these two would start out as connected with tokens that are being
  // revoked.
  EXPECT_EQ(m.plugin("gmail")->connectionState(), PluginState::disconnected);
  EXPECT_EQ(m.plugin("google_calendar")->connectionState(), PluginState::disconnected);
  // A stored access token is enough for this plugin to start out as connected.
  EXPECT_EQ(m.plugin("outlook_email")->connectionState(), PluginState::connected);

  // The distinct tokens are revoked once each, one after the other.
  ASSERT_TRUE(test::runUntil(clock, [&] { return revocation.count() >= 2; }));
  // The wait above ends at two requests; running the queue once more gives a third, unwanted one
  // the chance to start before the exact count is checked.
  clock.runPending();
  // A set, because the order of the two requests is not part of the check; the count afterwards
  // rules out repeats that a set would swallow.
  std::set<std::string> bodies;
  for (const auto& r : revocation.requests()) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/revoke");
    EXPECT_EQ(r.header("content-type"), "application/x-www-form-urlencoded");
    // The token travels in the form body, and no authorization header may go along with it.
    EXPECT_FALSE(r.has("authorization"));
    bodies.insert(r.body);
  }
  EXPECT_EQ(bodies, (std::set<std::string>{"token=tok-A", "token=tok-C"}));
  EXPECT_EQ(revocation.count(), 2u);

  // Never again.
  settings.set("google_drive_folder_id", std::string("back"));
  // The flag stored by the first manager makes this one leave the key alone, although the same key
  // was removed before.
  auto again = managerOf({});
  EXPECT_TRUE(settings.contains("google_drive_folder_id"));
}

TEST_F(IntegrationManagerTest, TheStandardPluginsInTheirOrder) {
  auto e = environment();
  // Even without a calendar store the Apple plugin is listed: what is available changes a plugin's
  // state, not the list.
  e.calendar = nullptr;
  std::vector<std::string> ids;
  for (const auto& p : IntegrationManager::standardPlugins(e))
    ids.push_back(p->id());
  EXPECT_EQ(ids,
            (std::vector<std::string>{"apple_calendar", "google_calendar", "microsoft_calendar",
                                      "gmail", "outlook_email", "whatsapp"}));
  GoogleCalendarPlugin calendar(e);
  // The plugin asks for access to events alone; a wider scope would fail this comparison.
  EXPECT_EQ(calendar.oauthConfig().scopes,
            std::vector<std::string>{"https://www.googleapis.com/auth/calendar.events"});
  // This name is part of the stored data: changing it would lose existing sign-ins, and the
  // clean-up removes tokens under the same name.
  EXPECT_EQ(calendar.keychainAccessTokenKey(), "google_calendar_access_token");
}

// A Google plugin whose build has no client starts nothing and says why; one whose browser
// fails after starting is back to disconnected at once, with the failure kept for the page.
TEST_F(IntegrationManagerTest, AnOAuthConnectThatCannotRunResetsItsRowAndSaysWhy) {
  auto e = environment();
  // The first plugin is built while the id is empty and the second after it is set, so one manager
  // holds both cases.
  e.googleClientId = "";
  ScriptedWorkspace workspace;
  // The sign-in uses the scripted workspace, which records the addresses to open and starts no
  // browser.
  e.oauth.sessions = LoopbackWebAuthSession::factory(workspace, clock);
  auto unset = std::make_shared<GoogleCalendarPlugin>(e);
  e.googleClientId = "client-1.apps.example";
  auto set = std::make_shared<GmailPlugin>(e);
  auto m = managerOf({unset, set});
  std::vector<PluginState> seen;
  // Every announced state is collected, as a brief change to connecting would be invisible in the
  // final state alone.
  unset->connectionStateChanged.connect([&] { seen.push_back(unset->connectionState()); });
  connect(*m, "google_calendar");
  EXPECT_EQ(unset->connectionState(), PluginState::disconnected);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), PluginState::connecting), 0);
  EXPECT_TRUE(workspace.openedURLs().empty()); // no browser page
  EXPECT_EQ(m->lastError(), "Google Calendar can't be connected: this installation of Orvindle "
                            "has no sign-in set up for it.");

  // The connect helper would wait for the end, but this test has to step in while the sign-in is
  // still running.
  bool done = false;
  m->connect(set, [&] { done = true; });
  // Waits for the address to be handed to the workspace; before that there is no opened page that
  // could fail.
  ASSERT_TRUE(test::runUntil(clock, [&] { return !workspace.openedURLs().empty(); }));
  EXPECT_EQ(set->connectionState(), PluginState::connecting);
  workspace.failOpenedURL(); // xdg-open ended without a browser
  // The completion has to come from the reported failure itself, without waiting for a sign-in
  // that can no longer happen.
  ASSERT_TRUE(test::runUntil(clock, [&] { return done; }));
  EXPECT_NE(set->connectionState(), PluginState::connecting);
  EXPECT_EQ(m->lastError(), "Network error: The sign-in could not be started in the browser.");
  // Neither attempt succeeded, so neither plugin may be enabled.
  EXPECT_TRUE(enabled().empty());
}

namespace {

// Desktop files in a throwaway data folder, the environment's XDG folders pointing at it.
class WhatsAppDesktopFiles : public ::testing::Test {
protected:
  // The old values are remembered before they are replaced. Both variables are redirected, since
  // clients installed for the user or the whole machine would otherwise be found too.
  void SetUp() override {
    for (const char* name : {"XDG_DATA_DIRS", "XDG_DATA_HOME"})
      if (const char* v = getenv(name))
        saved_[name] = v;
    std::filesystem::create_directories(folder.path() / "dirs" / "applications");
    setenv("XDG_DATA_DIRS", (folder.path() / "dirs").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder.path() / "home").c_str(), 1);
    environment.defaults = &settings;
    environment.main = &clock;
  }
  // A variable that was not set before is removed again and not set to an empty text, so later
  // tests find the environment as it was.
  void TearDown() override {
    for (const char* name : {"XDG_DATA_DIRS", "XDG_DATA_HOME"})
      if (saved_.count(name))
        setenv(name, saved_[name].c_str(), 1);
      else
        unsetenv(name);
  }
  // Writes the smallest entry that counts as an application and returns its path, which the tests
  // compare with what the plugin found.
  std::filesystem::path install(const std::string& id) {
    auto file = folder.path() / "dirs" / "applications" / (id + ".desktop");
    std::ofstream(file) << "[Desktop Entry]\nType=Application\nName=WhatsApp\nExec=" << id << "\n";
    return file;
  }

  testing::TempFolder folder{"orv-whatsapp"};
  SettingsStore settings{folder.path() / "settings.json"};
  ManualClock clock;
  IntegrationEnvironment environment;
  // Holds only the variables that existed, so a missing entry means that TearDown has to unset the
  // name.
  std::map<std::string, std::string> saved_;
};

} // namespace

TEST_F(WhatsAppDesktopFiles, TheSecondClientIsFoundAndConnectingIsKeptUntilDisconnected) {
  // Installed before the plugin is built, so the plugin can find it without a connect.
  const auto file = install("io.github.mimbrero.WhatsAppDesktop");
  WhatsAppPlugin plugin(environment);
  EXPECT_EQ(plugin.desktopAppURL(), file);
  EXPECT_EQ(plugin.description(),
            "Open WhatsApp with a note or drafted message already typed out, ready for you to "
            "send.");
  EXPECT_EQ(plugin.connectionState(), PluginState::disconnected);
  plugin.connect([](Outcome<std::monostate> r) { EXPECT_TRUE(r.ok()); });
  // Stored by the time connect returns, before the clock has run anything.
  EXPECT_EQ(settings.boolean(WhatsAppPlugin::connectedKey), true);
  // A new plugin on the same settings stands for the next start of the application: the connection
  // is remembered there and not only in the object.
  EXPECT_EQ(WhatsAppPlugin(environment).connectionState(), PluginState::connected);
  plugin.disconnect([](Outcome<std::monostate>) {});
  // Disconnecting removes the key and does not store false, so the settings look as they did
  // before the first connect.
  EXPECT_FALSE(settings.contains(WhatsAppPlugin::connectedKey));
  EXPECT_EQ(WhatsAppPlugin(environment).connectionState(), PluginState::disconnected);
  // Runs what the calls above have queued while the plugin and the settings still exist, including
  // a connect callback that waits there.
  clock.runPending();
}

TEST_F(WhatsAppDesktopFiles, WithoutAClientTheDescriptionNamesTheWebAddress) {
  WhatsAppPlugin plugin(environment);
  EXPECT_EQ(plugin.desktopAppURL(), std::nullopt);
  const std::string start = "Open WhatsApp with a note or drafted message already typed out. "
                            "WhatsApp Desktop is not installed, so it opens in ";
  EXPECT_EQ(plugin.description(), start + "https://web.whatsapp.com in your browser.");
  // The same plugin object shows the new address on the next call, so the text is put together
  // each time and must not be cached.
  settings.set(WhatsAppPlugin::webAddressKey, std::string("https://chat.example"));
  EXPECT_EQ(plugin.description(), start + "https://chat.example in your browser.");

  // Connecting looks again: a client installed meanwhile shows from then on.
  const auto file = install("whatsapp-for-linux");
  bool ended = false;
  plugin.connect([&](Outcome<std::monostate> r) { ended = r.ok(); });
  clock.runPending();
  // Checked after the queue has run, so the callback may come later than the connect call itself.
  EXPECT_TRUE(ended);
  EXPECT_EQ(plugin.connectionState(), PluginState::connected);
  EXPECT_EQ(plugin.desktopAppURL(), file);
}

TEST(AppleCalendarPluginTest, ConnectedWhileTheDesktopCalendarAnswers) {
  if (const auto missing = testing::PrivateEds::missingPrograms(); !missing.empty())
    GTEST_SKIP() << "Evolution Data Server is " << missing;
  testing::PrivateEds eds;
  // start returns an error text; comparing it with the empty string prints the reason when the
  // server does not come up.
  ASSERT_EQ(eds.start(), "");
  // The clock and the pool are declared before the plugin and so outlive it, which its background
  // work depends on.
  ManualClock clock;
  WorkerPool pool(1);
  IntegrationEnvironment e;
  e.main = &clock;
  e.background = &pool;
  // EDS's own store, with room for a cold start of its services on a busy machine.
  e.calendar = std::make_shared<EdsCalendarStore>(std::chrono::seconds(20));
  AppleCalendarPlugin plugin(e);
  // The store is asked in the background and the answer comes back through the clock, so nothing
  // can change before runUntil lets it in.
  EXPECT_EQ(plugin.connectionState(), PluginState::disconnected); // until the store answers
  ASSERT_TRUE(
      test::runUntil(clock, [&] { return plugin.connectionState() == PluginState::connected; }));
  plugin.disconnect([](Outcome<std::monostate>) {});
  // Disconnecting takes effect at once and holds even though the desktop calendar still answers.
  EXPECT_EQ(plugin.connectionState(), PluginState::disconnected);
  bool connected = false;
  plugin.connect([&](Outcome<std::monostate> r) { connected = r.ok(); });
  // The state changes before the store is asked, so a page can show the attempt during a slow
  // start.
  EXPECT_EQ(plugin.connectionState(), PluginState::connecting);
  ASSERT_TRUE(test::runUntil(clock, [&] { return connected; }));
  EXPECT_EQ(plugin.connectionState(), PluginState::connected);
}

TEST(AppleCalendarPluginTest, WithoutADesktopCalendarAccessIsDenied) {
  const char* saved = getenv("DBUS_SESSION_BUS_ADDRESS");
  // Copied because the pointer from getenv may no longer be valid once setenv has changed the
  // variable.
  const std::string previous = saved ? saved : "";
  testing::TempFolder nowhere{"orv-no-bus"};
  // The folder is new and empty, so no socket exists at this path and connecting to the bus fails.
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (nowhere.path() / "bus").string()).c_str(), 1);
  ManualClock clock;
  WorkerPool pool(1);
  IntegrationEnvironment e;
  e.main = &clock;
  e.background = &pool;
  // With nothing there to start, two seconds are enough, and the test does not hang for long if a
  // call should block.
  e.calendar = std::make_shared<EdsCalendarStore>(std::chrono::seconds(2));
  AppleCalendarPlugin plugin(e);
  // The optional tells a callback that has not come yet from one that came with a failure.
  std::optional<Outcome<std::monostate>> result;
  plugin.connect([&](Outcome<std::monostate> r) { result = r; });
  ASSERT_TRUE(test::runUntil(clock, [&] { return result.has_value(); }));
  ASSERT_TRUE(result->failedWith<IntegrationError>());
  // The error is checked through the text a user would read, as the type alone does not say which
  // failure it was.
  EXPECT_EQ(APIClient::describe(result->error()),
            "Access was denied. Please check permissions in Settings.");
  EXPECT_EQ(plugin.connectionState(), PluginState::disconnected);
  // Restored for the tests that run later in this process, with an unset variable kept apart from
  // an empty one.
  if (saved)
    setenv("DBUS_SESSION_BUS_ADDRESS", previous.c_str(), 1);
  else
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace orv
