// The application's own window against a real orvindle-server child on 127.0.0.1:
// - the notes reply reaches the state and the pages on the main thread, with the Insights page
//   open (its cards start timers when the notes change);
// - a backend that is down at launch is said to be unreachable in the notes list and the account
//   row, and once it is back, Refresh checks the session again and loads the notes.
//
// The container picks its backend address once per process, so each walk runs in a child process
// of this test binary that starts with the address set.
#include "ShellAppFixture.h"
#include "TestBinaryChild.h"

#include "app/backend/APIClient.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/BackendBaseURL.h"
#include "app/backend/CreateNoteRequest.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/NoteResponse.h"
#include "app/backend/OnboardingRequest.h"
#include "app/backend/OnboardingResponse.h"
#include "app/backend/SignupRequest.h"
#include "app/settings/views/SettingsView.h"
#include "app/shell/views/LibraryPageView.h"
#include "app/shell/views/MainView.h"
#include "app/shell/views/RootView.h"
#include "base/ManualClock.h"
#include "base/WorkerPool.h"
#include "platform/keychain/SecretStore.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/TempFolder.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace orv;
using namespace orv::testing;

namespace {

constexpr const char* comesBackMarker = "ORV_BACKEND_BACK_CHILD";
constexpr const char* comesBackPortVariable = "ORV_BACKEND_BACK_PORT";
constexpr const char* comesBackFolderVariable = "ORV_BACKEND_BACK_FOLDER";
constexpr const char* comesBackTokenVariable = "ORV_BACKEND_BACK_TOKEN";
constexpr const char* comesBackApiPath = "/functions/v1/orvindle-api"; // the server's base path

std::vector<std::string> comesBackServerArguments(int port, const fs::path& folder) {
  return {"--port", std::to_string(port), "--db", (folder / "db.sqlite3").string(), "--argon2-ops",
          "1",      "--argon2-mem",       "8192"};
}

std::string comesBackURL(int port) {
  return "http://127.0.0.1:" + std::to_string(port) + comesBackApiPath;
}

// A port nothing listens on now (the kernel's pick, released at once).
int unusedLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

// The backend client of a test: replies come through the manual main executor.
struct ComesBackClient {
  explicit ComesBackClient(int port) {
    APIClient::Configuration config;
    config.baseURL = comesBackURL(port);
    api = std::make_unique<APIClient>(config, keychain, pool, clock);
  }
  ~ComesBackClient() { api.reset(); }

  template <class T> Outcome<T> await(const std::function<void(APIClient::Completion<T>)>& go) {
    std::optional<Outcome<T>> result;
    go([&](Outcome<T> r) { clock.post([&result, r] { result = r; }); });
    for (int i = 0; i < 5000 && !result; ++i) {
      clock.runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!result)
      throw std::runtime_error("no reply");
    return std::move(*result);
  }

  void createNote(const std::string& title) {
    CreateNoteRequest request;
    request.title = title;
    request.transcript = title + " words";
    auto created = await<NoteResponse>(
        [&](auto done) { api->post<NoteResponse>("/api/notes", request, done); });
    if (!created.ok())
      throw std::runtime_error(APIClient::describe(created.error()));
  }

  ManualClock clock;
  WorkerPool pool{2};
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.test"};
  std::unique_ptr<APIClient> api;
};

// Signs up a user who has finished onboarding and gives them one note; the session token.
std::string signUpWithOneNoteOn(int port) {
  ComesBackClient client(port);
  auto auth = client.await<AuthResponse>([&](auto done) {
    client.api->post<AuthResponse>(
        "/api/auth/signup", SignupRequest{"lee@example.com", "Passw0rd", std::string("Lee"), true},
        done, false);
  });
  if (!auth.ok())
    throw std::runtime_error(APIClient::describe(auth.error()));
  client.keychain.save(auth.value().token, KeychainManager::tokenKey);
  OnboardingRequest answers{"Lee", {}, std::nullopt, "email", std::nullopt};
  auto onboarded = client.await<OnboardingResponse>(
      [&](auto done) { client.api->post<OnboardingResponse>("/api/onboarding", answers, done); });
  if (!onboarded.ok())
    throw std::runtime_error(APIClient::describe(onboarded.error()));
  client.createNote("Hello from the backend");
  return auth.value().token;
}

void expectComesBackChildPassed(const std::string& filter,
                                std::vector<std::pair<std::string, std::string>> env) {
  env.emplace_back(comesBackMarker, "1");
  // Qt's own complaints (a timer started from a worker, a widget touched off its thread) fail
  // the walk as well.
  env.emplace_back("QT_FATAL_WARNINGS", "1");
  auto [output, passed] = runTestBinaryChild(filter, env, std::chrono::seconds(150));
  EXPECT_TRUE(passed) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

} // namespace

TEST(BackendComesBackTest, NotesReachTheInsightsPageOnTheMainThread) {
  test::TempFolder folder;
  test::ServerProcess server(comesBackServerArguments(0, folder.path()), folder.path());
  auto port = server.waitForPort();
  ASSERT_TRUE(port) << server.output();
  const std::string token = signUpWithOneNoteOn(*port);
  expectComesBackChildPassed("BackendComesBackChild.NotesArriveWhileInsightsIsOpen",
                             {{BackendBaseURL::environmentVariable, comesBackURL(*port)},
                              {comesBackTokenVariable, token},
                              {comesBackPortVariable, std::to_string(*port)}});
}

TEST(BackendComesBackTest, ABackendDownAtLaunchIsSaidAndRefreshLoadsTheNotesOnceItIsBack) {
  test::TempFolder folder;
  std::string token;
  {
    test::ServerProcess server(comesBackServerArguments(0, folder.path()), folder.path());
    auto port = server.waitForPort();
    ASSERT_TRUE(port) << server.output();
    token = signUpWithOneNoteOn(*port);
  } // stopped: the child starts it again on a port of its own
  const int port = unusedLoopbackPort();
  ASSERT_NE(port, 0);
  expectComesBackChildPassed("BackendComesBackChild.RefreshAfterTheBackendIsBack",
                             {{BackendBaseURL::environmentVariable, comesBackURL(port)},
                              {comesBackTokenVariable, token},
                              {comesBackPortVariable, std::to_string(port)},
                              {comesBackFolderVariable, folder.path().string()}});
}

class BackendComesBackChild : public ShellAppFixture {
protected:
  void SetUp() override {
    if (!std::getenv(comesBackMarker))
      GTEST_SKIP() << "started by BackendComesBackTest in a process of its own";
    ShellAppFixture::SetUp();
    makeParts(SettingsStore::standard());
    SecretStore::installShared(&secrets); // the container's client reads the token here
    ASSERT_TRUE(KeychainManager::shared().save(std::getenv(comesBackTokenVariable),
                                               KeychainManager::tokenKey));
    port = std::stoi(std::getenv(comesBackPortVariable));
  }
  void TearDown() override {
    if (!std::getenv(comesBackMarker))
      return;
    ShellAppFixture::TearDown();
    SecretStore::installShared(nullptr);
  }

  void launch() {
    SettingsStore& settings = SettingsStore::standard();
    app = std::make_unique<OrvindleMacApp>(
        std::vector<std::string>{"orvindle", "--ui-snapshot"},
        OrvindleMacApp::Services{&settings, cache.get(), nullptr, nullptr, bridge.get()});
    // Every change of the state is told to its observers on this, the main, thread.
    app->appState().observe([this] {
      std::lock_guard lock(threadsMutex);
      observerThreads.push_back(std::this_thread::get_id());
    });
    app->start();
    ASSERT_TRUE(waitFor([&] { return !app->window().rootView()->isInitializing(); }));
    ASSERT_TRUE(waitFor([&] { return mainView() != nullptr; }));
  }

  MainView* mainView() { return qobject_cast<MainView*>(app->window().rootView()->content()); }

  void expectObserversOnTheMainThread() {
    std::lock_guard lock(threadsMutex);
    ASSERT_FALSE(observerThreads.empty());
    for (auto id : observerThreads)
      EXPECT_EQ(id, mainThread);
  }

  // The account row of Settings > General: its two lines.
  std::pair<QString, QString> accountRow() {
    MainView& view = *mainView();
    view.openSettings(SettingsCategory::general);
    QApplication::processEvents();
    SettingsView* settings = view.settingsView();
    if (!settings)
      return {};
    auto* name = settings->findChild<QLabel*>("accountName");
    auto* email = settings->findChild<QLabel*>("accountEmail");
    auto* failure = settings->findChild<QLabel*>("accountLoadFailure");
    return {name ? name->text() : QString(), email     ? email->text()
                                             : failure ? failure->text()
                                                       : QString()};
  }

  int port = 0;
  std::thread::id mainThread = std::this_thread::get_id();
  std::mutex threadsMutex;
  std::vector<std::thread::id> observerThreads;
};

TEST_F(BackendComesBackChild, NotesArriveWhileInsightsIsOpen) {
  launch();
  AppState& state = app->appState();
  // The Insights page is open before the first notes arrive.
  state.setSelectedSidebarItem(SidebarItem::insights);
  QApplication::processEvents();
  ASSERT_NE(mainView()->pageAbove(), nullptr);
  ASSERT_TRUE(waitFor([&] { return state.notes().size() == 1; }));

  // A take's note saved elsewhere: the window's refresh brings it in, still on Insights.
  ComesBackClient client(port);
  client.keychain.save(std::getenv(comesBackTokenVariable), KeychainManager::tokenKey);
  client.createNote("A second note");
  NotificationCenter::defaultCenter().post("notesDidChange");
  ASSERT_TRUE(waitFor([&] { return state.notes().size() == 2; }));
  QApplication::processEvents();
  expectObserversOnTheMainThread();
}

TEST_F(BackendComesBackChild, RefreshAfterTheBackendIsBack) {
  launch();
  AppState& state = app->appState();
  ASSERT_TRUE(state.isAuthenticated());
  ASSERT_FALSE(state.user());

  // The notes list says why it is empty; so does the account row.
  state.setSelectedSidebarItem(SidebarItem::notes);
  QApplication::processEvents();
  LibraryPageView* library = mainView()->libraryPageView();
  ASSERT_NE(library, nullptr);
  auto* emptyState = library->findChild<QWidget*>("emptyLibraryState");
  ASSERT_NE(emptyState, nullptr);
  auto emptyTexts = [&] {
    QStringList texts;
    for (auto* label : emptyState->findChildren<QLabel*>())
      texts << label->text();
    return texts.join("\n");
  };
  EXPECT_TRUE(emptyTexts().contains("Can't reach the server")) << emptyTexts().toStdString();
  EXPECT_FALSE(emptyTexts().contains("No notes yet")) << emptyTexts().toStdString();
  auto [name, line] = accountRow();
  EXPECT_EQ(name, "Your account");
  EXPECT_TRUE(line.contains("Can't reach the server")) << line.toStdString();

  // Refresh while the backend is still down: the same message, still signed in.
  mainView()->model().selectSidebarItem(SidebarItem::notes);
  QApplication::processEvents();
  auto* refresh = library->findChild<RefreshNotesButton*>();
  ASSERT_NE(refresh, nullptr);
  refresh->click();
  ASSERT_TRUE(waitFor([&] { return !state.isCheckingSession(); }));
  EXPECT_TRUE(state.isAuthenticated());
  EXPECT_TRUE(state.accountLoadFailure());

  // The backend is back on its address: Refresh checks the session and loads the notes.
  test::ServerProcess server(comesBackServerArguments(port, std::getenv(comesBackFolderVariable)),
                             std::getenv(comesBackFolderVariable));
  ASSERT_TRUE(server.waitForPort()) << server.output();
  QApplication::processEvents();
  refresh->click();
  ASSERT_TRUE(waitFor([&] { return state.notes().size() == 1; })) << emptyTexts().toStdString();
  ASSERT_TRUE(state.user());
  EXPECT_EQ(state.user()->email, "lee@example.com");
  EXPECT_FALSE(state.accountLoadFailure());
  EXPECT_EQ(state.notes()[0].title, "Hello from the backend");
  ASSERT_TRUE(waitFor([&] { return !mainView()->model().library.isRefreshing; }));
  auto [nameAfter, lineAfter] = accountRow();
  EXPECT_EQ(lineAfter, "lee@example.com");
  expectObserversOnTheMainThread();
}
