#include "ActiveTestWindow.h"
#include "ShellAppFixture.h"
#include "StubServer.h"
#include "app/design/views/DesignAlert.h"
#include "app/testkit/WidgetScreenshot.h"
#include "app/testkit/WindowCapture.h"
#include "app/testkit/XvfbSession.h"

#include "app/account/views/LoginView.h"
#include "app/agents/MeetingProjectReviewActionKey.h"
#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/meetings/detection/GoogleMeetRecordingCoordinator.h"
#include "app/notch/views/NotchMomentPanel.h"
#include "app/notices/NudgeCenter.h"
#include "app/notices/PillNudgeController.h"
#include "app/notices/PillPromptController.h"
#include "app/notices/views/NoticeCardWindow.h"
#include "app/notices/views/PromptCardWindow.h"
#include "app/settings/views/SettingsCloseButton.h"
#include "app/settings/views/SettingsView.h"
#include "app/shell/views/LaunchView.h"
#include "app/shell/views/MainView.h"
#include "app/shell/views/MainWindow.h"
#include "app/shell/views/OrvindleMacApp.h"
#include "app/shell/views/PlaceholderScreen.h"
#include "app/shell/views/RootView.h"
#include "app/state/ApiAccountBackend.h"
#include "app/state/KeychainSessionTokenStore.h"
#include "app/testkit/ShellDoubles.h"
#include "base/MainExecutor.h"
#include "base/SerialQueue.h"
#include "base/tests/BuildFolder.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "platform/workspace/Workspace.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>
#include <httplib.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace orv;
using namespace orv::testing;

namespace {

constexpr const char* apiBase = StubServer::apiBase;

// A loopback port with nothing listening: the server is down.
std::string downBaseUrl() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd); // bound, never listened, now closed: connections are refused
  return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + apiBase;
}

std::string userJson(std::optional<bool> onboarded) {
  nlohmann::json u = {{"id", 8},
                      {"email", "ada@example.com"},
                      {"name", "Ada"},
                      {"created_at", "2026-01-01T00:00:00Z"}};
  if (onboarded)
    u["onboarding_complete"] = *onboarded;
  return u.dump();
}

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      ++count;
    return false;
  }
};

// Sends what Qt has queued for the X server (the window's map) without running its event loop.
void flushDisplay() {
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
    xcb_flush(x11->connection());
}

// The relative luminance of a colour, as contrast ratios are computed from.
double relativeLuminance(QRgb rgb) {
  auto channel = [](int value) {
    double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// Pixels of `area` (window coordinates) that are white or nearly so.
int whitePixels(const std::vector<uint32_t>& pixels, int width, const QRect& area) {
  int white = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      uint32_t p = pixels[size_t(y) * width + x];
      if (((p >> 16) & 0xFF) >= 250 && ((p >> 8) & 0xFF) >= 250 && (p & 0xFF) >= 250)
        ++white;
    }
  return white;
}

class ShellWindowTest : public ShellAppFixture {
protected:
  void SetUp() override {
    ShellAppFixture::SetUp();
    settings = std::make_unique<SettingsStore>(dir / "settings.json");
    makeParts(*settings);
  }
  OrvindleMacApp& make(AccountBackend& backend,
                       std::vector<std::string> args = {"orvindle", "--ui-snapshot"}) {
    app = std::make_unique<OrvindleMacApp>(args, OrvindleMacApp::Services{settings.get(),
                                                                          cache.get(), tokens.get(),
                                                                          &backend, bridge.get()});
    return *app;
  }
  OrvindleMacApp& launch(AccountBackend& backend,
                         std::vector<std::string> args = {"orvindle", "--ui-snapshot"}) {
    make(backend, std::move(args)).start();
    return *app;
  }
  RootView& root() { return *app->window().rootView(); }
  QString screenName() {
    if (qobject_cast<LoginView*>(root().content()))
      return "Sign in";
    if (qobject_cast<OnboardingContainerView*>(root().content()))
      return "Onboarding";
    if (qobject_cast<MainView*>(root().content()))
      return "Main window";
    auto* screen = qobject_cast<PlaceholderScreen*>(root().content());
    return screen ? screen->screenName() : QString("Launch");
  }
  void click(const char* button) {
    auto* b = root().content()->findChild<QAbstractButton*>(button);
    ASSERT_TRUE(b) << button;
    b->click();
    QApplication::processEvents();
  }
};

} // namespace

TEST_F(ShellWindowTest, RestoreOutcomes) {
  struct Case {
    const char* what;
    bool token;
    int status; // 0: the server is down
    std::string body;
    const char* screen;
    bool authenticated, hasUser, tokenKept, notesLoaded;
  } cases[] = {
      {"no token", false, 200, "", "Onboarding", false, false, false, false},
      {"valid, onboarded", true, 200, R"({"authenticated": true, "user": )" + userJson(true) + "}",
       "Main window", true, true, true, true},
      {"valid, onboarding unfinished", true, 200,
       R"({"authenticated": true, "user": )" + userJson(false) + "}", "Onboarding", true, true,
       true, true},
      {"valid, onboarding absent", true, 200,
       R"({"authenticated": true, "user": )" + userJson(std::nullopt) + "}", "Main window", true,
       true, true, true},
      {"reply without an authenticated user", true, 200,
       R"({"authenticated": false, "user": )" + userJson(true) + "}", "Onboarding", false, false,
       true, false},
      {"401 with an empty body", true, 401, "", "Onboarding", false, false, false, false},
      {"401 with a JSON body", true, 401, R"({"error": "Session expired"})", "Main window", true,
       false, true, false},
      {"server down", true, 0, "", "Main window", true, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StubServer server;
    server.meStatus = c.status;
    server.meBody = c.body;
    if (c.token)
      ASSERT_TRUE(keychain->save("token-abc", KeychainManager::tokenKey));
    else
      keychain->remove(KeychainManager::tokenKey);
    Note cached;
    cached.id = 1, cached.userId = 8, cached.title = "Cached", cached.transcript = "t",
    cached.createdAt = "2026-01-01T00:00:00Z";
    cache->saveNotes({cached}, 8);
    cache->queue().sync();
    SerialQueue background("api");
    APIClient::Configuration config;
    config.baseURL = c.status ? server.baseUrl() : downBaseUrl();
    auto client =
        std::make_unique<APIClient>(config, *keychain, background, MainExecutor::shared());
    auto backend = std::make_unique<ApiAccountBackend>(*client);

    auto& orvindle = launch(*backend);
    ASSERT_TRUE(waitFor([&] { return !root().isInitializing(); }));
    EXPECT_EQ(screenName().toStdString(), c.screen);
    auto& state = orvindle.appState();
    EXPECT_EQ(state.isAuthenticated(), c.authenticated);
    EXPECT_EQ(state.user().has_value(), c.hasUser);
    EXPECT_EQ(keychain->read(KeychainManager::tokenKey).has_value(), c.tokenKept);
    EXPECT_EQ(state.notes().size(), c.notesLoaded ? 1u : 0u);
    auto paths = server.paths();
    if (!c.token) {
      EXPECT_TRUE(paths.empty());
    } else if (c.status) {
      ASSERT_FALSE(paths.empty());
      EXPECT_EQ(paths[0], std::string(apiBase) + "/api/auth/me");
    }
    if (c.hasUser) // the photo is refreshed after sign-in
      EXPECT_TRUE(waitFor([&] { return server.paths().size() == 2; }));
    background.sync(); // finishes its calls while the application still runs
    waitFor([] { return false; }, 50);
    app.reset();
  }
}

TEST_F(ShellWindowTest, EveryScreenRenders) {
  ScriptedAccountBackend pending; // never answers: the launch view stays
  ASSERT_TRUE(keychain->save("token", KeychainManager::tokenKey));
  launch(pending);
  ASSERT_TRUE(waitFor([&] { return root().isVisible(); }));
  EXPECT_TRUE(root().isInitializing());
  auto* launchView = qobject_cast<LaunchView*>(root().content());
  ASSERT_TRUE(launchView);
  EXPECT_EQ(launchView->iconScale(), 0.82); // starts small and invisible
  EXPECT_TRUE(waitFor(
      [&] {
        return launchView->wordmarkOpacity() == 1.0 && launchView->iconOpacity() == 1.0 &&
               launchView->iconScale() == 1.0;
      },
      3000));
  EXPECT_TRUE(rendersSomething(root(), "launch"));
  app.reset();

  keychain->remove(KeychainManager::tokenKey);
  launch(pending);
  ASSERT_TRUE(waitFor([&] { return !root().isInitializing(); }));
  EXPECT_EQ(screenName(), "Onboarding");
  EXPECT_TRUE(rendersSomething(root(), "onboarding"));
  click("Sign in");
  EXPECT_EQ(screenName(), "Sign in");
  EXPECT_TRUE(rendersSomething(root(), "sign-in"));
  click("createAccount");
  EXPECT_EQ(screenName(), "Onboarding");

  User ada;
  ada.id = 8, ada.email = "ada@example.com";
  app->appState().establishSession(ada);
  QApplication::processEvents();
  EXPECT_EQ(screenName(), "Main window");
  EXPECT_TRUE(rendersSomething(root(), "main-window"));

  app->appState().setIsReplayingOnboarding(true);
  EXPECT_TRUE(root().isShowingReplay());
  waitFor([] { return false; }, 400); // let the fade finish
  EXPECT_TRUE(rendersSomething(root(), "onboarding-replay"));
  auto* close = root().findChild<QAbstractButton*>("Exit replay");
  ASSERT_TRUE(close);
  close->click();
  EXPECT_FALSE(root().isShowingReplay());
  EXPECT_EQ(settings->boolean("isReplayingOnboarding"), false);
}

TEST_F(ShellWindowTest, FirstFrameIsTheLaunchViewOnThePalettesBackground) {
  WhiteDesktop desktop; // anything left unpainted shows white
  for (bool token : {false, true}) {
    SCOPED_TRACE(token ? "restore pending" : "no token, the gate decides at once");
    ScriptedAccountBackend pending;
    if (token)
      ASSERT_TRUE(keychain->save("token", KeychainManager::tokenKey));
    else
      keychain->remove(KeychainManager::tokenKey);
    auto& orvindle = make(pending);
    WindowCapture capture(orvindle.window().winId());
    auto* launchView = qobject_cast<LaunchView*>(root().content());
    ASSERT_TRUE(launchView);
    PaintCounter launchPaints(launchView);
    int launchPaintsAtChange = -1;
    QObject::connect(&root(), &RootView::screenChanged,
                     [&] { launchPaintsAtChange = launchPaints.count; });
    orvindle.start();
    flushDisplay();

    // As the window maps, before Qt has painted anything, the server fills it with the dark
    // background.
    ASSERT_TRUE(capture.waitForMap(5000));
    int width = 0, height = 0;
    auto mapped = capture.pixels(width, height);
    ASSERT_FALSE(mapped.empty());
    EXPECT_EQ(whitePixels(mapped, width, QRect(0, 0, width, height)), 0);

    // The first painted frame is the launch view, with nothing white in it.
    ASSERT_TRUE(waitFor([&] { return launchPaints.count > 0 || launchPaintsAtChange >= 0; }));
    EXPECT_GT(launchPaints.count, 0);
    auto first = capture.pixels(width, height);
    ASSERT_FALSE(first.empty());
    QRect rootArea(root().mapTo(&orvindle.window(), QPoint(0, 0)), root().size());
    // Without a token the gate may already have shown the next screen (with its own white
    // buttons) by the time of the capture; the launch view's frame is then checked below.
    if (launchPaintsAtChange < 0)
      EXPECT_EQ(whitePixels(first, width, rootArea), 0);

    if (!token) { // the gate has decided: the launch view was painted before it went
      ASSERT_TRUE(waitFor([&] { return !root().isInitializing(); }));
      EXPECT_GT(launchPaintsAtChange, 0);
      EXPECT_EQ(screenName(), "Onboarding");
    } else { // the launch view stays and its wordmark appears on screen
      EXPECT_TRUE(waitFor([&] { return launchView->wordmarkOpacity() == 1.0; }, 3000));
      waitFor([] { return false; }, 100);
      auto later = capture.pixels(width, height);
      EXPECT_GT(whitePixels(later, width, rootArea), 100);
      EXPECT_TRUE(root().isInitializing());
    }
    app.reset();
  }
}

TEST_F(ShellWindowTest, HighlightedMenuEntryIsDarkTextOnTheAccent) {
  ScriptedAccountBackend pending;
  auto& orvindle = launch(pending);
  auto* menu = orvindle.window().recordingMenu();
  menu->popup(QPoint(100, 100));
  QAction* entry = menu->actions()[2]; // "New Recording"
  menu->setActiveAction(entry);
  for (auto theme : {ThemePreference::dark, ThemePreference::light}) {
    SCOPED_TRACE(theme == ThemePreference::dark ? "dark" : "light");
    orvindle.appState().setThemePreference(theme);
    waitFor([] { return false; }, 100);
    QImage shot = menu->grab().toImage();
    QRect area = menu->actionGeometry(entry);
    // The fill, the colour most pixels have, is the accent; the text is the pixel that stands
    // out most from it.
    std::map<QRgb, int> counts;
    double lightest = 0, darkest = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        QRgb pixel = shot.pixel(x, y) & 0xFFFFFF;
        ++counts[pixel];
        double l = relativeLuminance(pixel);
        lightest = std::max(lightest, l), darkest = std::min(darkest, l);
      }
    QRgb fillColour = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                        return a.second < b.second;
                      })->first;
    EXPECT_EQ(fillColour, QApplication::palette().color(QPalette::Highlight).rgb() & 0xFFFFFF);
    double fill = relativeLuminance(fillColour);
    EXPECT_LE(lightest, fill + 0.01) << "nothing lighter than the accent";
    EXPECT_GE((fill + 0.05) / (darkest + 0.05), 7.0) << "contrast of the text on the accent";
  }
  menu->hide();
}

TEST_F(ShellWindowTest, UnfinishedOnboardingSignInActionSignsOut) {
  ScriptedAccountBackend pending;
  keychain->remove(KeychainManager::tokenKey);
  launch(pending);
  ASSERT_TRUE(waitFor([&] { return !root().isInitializing(); }));
  User u;
  u.id = 3, u.email = "u@example.com", u.onboardingComplete = false;
  ASSERT_TRUE(keychain->save("token", KeychainManager::tokenKey));
  app->appState().establishSession(u);
  QApplication::processEvents();
  EXPECT_EQ(screenName(), "Onboarding");
  click("Sign in");
  EXPECT_FALSE(app->appState().isAuthenticated());
  EXPECT_FALSE(keychain->read(KeychainManager::tokenKey));
  EXPECT_EQ(screenName(), "Sign in");
}

TEST_F(ShellWindowTest, WindowIsSizedOnceFromTheScreenUnlessSnapshot) {
  ScriptedAccountBackend pending;
  launch(pending, {"orvindle"});
  auto& window = app->window();
  ASSERT_TRUE(waitFor([&] { return window.wasSized(); }));
  // 1920 x 1080: min(0.94 x 1920, max(1440, 1152)) = 1440; min(1080, max(900, 648)) = 900.
  EXPECT_EQ(window.geometry(), QRect(240, 90, 1440, 900));
  EXPECT_EQ(window.minimumSize(), QSize(640, 440));
  window.hide();
  window.show();
  waitFor([] { return false; }, 100);
  EXPECT_EQ(window.geometry().size(), QSize(1440, 900));
  // Closed and shown again (a second start), it keeps the size the user gave it, also where the
  // window manager maximizes the window it maps anew (GNOME's mutter does that).
  window.resize(1203, 800);
  waitFor([&] { return window.size() == QSize(1203, 800); });
  ASSERT_TRUE(window.close());
  window.showAgain();
  window.showMaximized(); // as mutter does once it maps the window
  EXPECT_TRUE(waitFor([&] { return !window.isMaximized() && window.size() == QSize(1203, 800); }))
      << window.size().width() << " x " << window.size().height();
  app.reset();

  launch(pending, {"orvindle", "--ui-snapshot"});
  waitFor([] { return false; }, 200);
  EXPECT_FALSE(app->window().wasSized());
  EXPECT_EQ(app->window().size(), QSize(1440, 900));
}

TEST_F(ShellWindowTest, FrontApplicationIsReadFromTheDisplayWhileTheAppRuns) {
  showActiveTestWindow("google-chrome", "Google-chrome");
  EXPECT_EQ(Workspace::shared().frontmostApplication(), std::nullopt);
  ScriptedAccountBackend pending;
  launch(pending);
  auto front = Workspace::shared().frontmostApplication();
  ASSERT_TRUE(front);
  EXPECT_EQ(front->bundleIdentifier, "com.google.Chrome");
  app.reset();
  EXPECT_EQ(Workspace::shared().frontmostApplication(), std::nullopt);
}

// Quitting while workers still finish (a note's save, a field read after a paste): what they
// post once the loop has ended runs neither on another thread during the teardown nor after it.
TEST_F(ShellWindowTest, WorkPostedAfterTheLoopEndedNeverRunsOnAnotherThread) {
  ScriptedAccountBackend pending;
  make(pending);
  std::atomic<int> ranElsewhere{0};
  const auto gui = std::this_thread::get_id();
  auto postFromAWorker = [&] {
    std::thread([&] {
      MainExecutor::shared().post([&, gui] {
        if (std::this_thread::get_id() != gui)
          ++ranElsewhere;
      });
    }).join();
  };
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  EXPECT_EQ(app->run(), 0);
  postFromAWorker(); // between the loop's end and the teardown
  app.reset();
  postFromAWorker(); // after it
  waitFor([] { return false; }, 300);
  EXPECT_EQ(ranElsewhere, 0);
  MainExecutor::setDefault(nullptr); // the next test's main queue runs again
}

// Quitting while delayed work still waits (a fading panel's close, which holds its window): the
// application's end frees what it holds while the Qt application is whole, and it never runs.
TEST_F(ShellWindowTest, TheApplicationsEndFreesTheWindowsThatPendingWorkHolds) {
  ScriptedAccountBackend pending;
  make(pending);
  auto panel = std::make_shared<QWidget>();
  panel->setWindowFlag(Qt::Tool);
  panel->show();
  QPointer<QWidget> watch = panel.get();
  std::atomic<int> ran{0};
  MainExecutor::shared().postAfter(std::chrono::milliseconds(200), [panel, &ran] { ++ran; });
  MainExecutor::shared().post([] { QCoreApplication::exit(0); });
  panel.reset();
  EXPECT_EQ(app->run(), 0);
  EXPECT_TRUE(watch);
  app.reset();
  EXPECT_FALSE(watch);
  waitFor([] { return false; }, 400);
  EXPECT_EQ(ran, 0);
  MainExecutor::setDefault(nullptr); // the next test's main queue runs again
}

TEST_F(ShellWindowTest, RecordingMenuHasEveryEntryBoundToItsSettings) {
  ScriptedAccountBackend pending;
  auto& orvindle = launch(pending);
  std::vector<std::string> posted;
  orvindle.postNotification = [&](const std::string& n) { posted.push_back(n); };
  auto* menu = orvindle.window().recordingMenu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->title(), "Recording");
  menu->rebuild();
  std::vector<std::pair<std::string, std::string>> entries;
  for (QAction* a : menu->actions())
    entries.push_back(
        {a->isSeparator() ? "—" : a->text().toStdString(), a->shortcut().toString().toStdString()});
  std::vector<std::pair<std::string, std::string>> expected{{"Review project prompts…", ""},
                                                            {"—", ""},
                                                            {"New Recording", "Ctrl+R"},
                                                            {"Stop Recording", "Ctrl+."},
                                                            {"Teach My Voice…", ""},
                                                            {"Show Dictation In", ""},
                                                            {"—", ""},
                                                            {"Record meetings automatically", ""},
                                                            {"Google Meet Setup", ""},
                                                            {"Preview Meeting Prompt", ""},
                                                            {"—", ""},
                                                            {"Record Meeting", "Ctrl+Shift+M"},
                                                            {"Stop Meeting", "Ctrl+Alt+M"}};
  EXPECT_EQ(entries, expected);
  auto actions = menu->actions();
  EXPECT_FALSE(actions[0]->isEnabled()); // no focused note publishes the review action

  // The picker shows "Notch" selected and the toggle off with nothing stored.
  auto* picker = actions[5]->menu();
  ASSERT_TRUE(picker);
  EXPECT_TRUE(picker->actions()[0]->isChecked());
  EXPECT_EQ(picker->actions()[1]->text(), "Centre pill");
  EXPECT_FALSE(actions[7]->isChecked());
  picker->actions()[1]->trigger();
  actions[7]->trigger();
  EXPECT_EQ(settings->string("dictationPlacement"), "pill");
  EXPECT_EQ(settings->boolean("meetAutoRecordEnabled"), true);

  for (int i : {2, 3, 11, 12})
    actions[i]->trigger();
  EXPECT_EQ(posted, (std::vector<std::string>{"startRecording", "stopRecording", "startMeeting",
                                              "stopMeeting"}));
  // A focused note's view publishes the action; the entry calls it, and is off again once the
  // view withdraws it.
  int reviews = 0;
  MeetingProjectReviewActionKey::setMeetingProjectReviewAction([&reviews] { ++reviews; });
  menu->rebuild();
  ASSERT_TRUE(menu->actions()[0]->isEnabled());
  menu->actions()[0]->trigger();
  EXPECT_EQ(reviews, 1);
  MeetingProjectReviewActionKey::setMeetingProjectReviewAction({});
  menu->rebuild();
  EXPECT_FALSE(menu->actions()[0]->isEnabled());
  orvindle.reviewMeetingProjects = [] {};
  menu->rebuild();
  EXPECT_TRUE(menu->actions()[0]->isEnabled());
}

// "Google Meet Setup" shows the setup alert, unless a meeting is starting, recording or being
// processed: then it does nothing.
TEST_F(ShellWindowTest, GoogleMeetSetupDoesNothingWhileAMeetingIsUnderWay) {
  ScriptedAccountBackend pending;
  auto& orvindle = launch(pending);
  auto* menu = orvindle.window().recordingMenu();
  ASSERT_TRUE(menu);
  menu->rebuild();
  QAction* setup = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == "Google Meet Setup")
      setup = a;
  ASSERT_TRUE(setup);
  // Every setup alert that opens is noted and closed.
  std::vector<QString> alerts;
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [&alerts] {
    if (auto* box = qobject_cast<DesignAlert*>(QApplication::activeModalWidget())) {
      alerts.push_back(box->title());
      box->reject();
    }
  });
  closer.start();
  MeetingPillState& pill = GoogleMeetRecordingCoordinator::shared().pill;
  struct Case {
    const char* name;
    MeetingPillState state;
    size_t alerts;
  } cases[] = {
      {"idle", {}, 1},
      {"starting", {true, false, false}, 0},
      {"recording", {false, true, false}, 0},
      {"processing", {false, false, true}, 0},
      {"recording and processing", {false, true, true}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    alerts.clear();
    pill = c.state;
    setup->trigger();
    // The same entry once nothing is under way: its alert follows any the first one opened.
    pill = {};
    setup->trigger();
    ASSERT_TRUE(waitFor([&] { return alerts.size() >= c.alerts + 1; }));
    waitFor([] { return false; }, 500);
    EXPECT_EQ(alerts.size(), c.alerts + 1);
    EXPECT_TRUE(alerts.back() == "Google Meet needs setup" ||
                alerts.back() == "Google Meet detection is ready")
        << alerts.back().toStdString();
  }
  pill = {};
}

TEST_F(ShellWindowTest, TheOrvindleMenuEndsWithQuit) {
  ScriptedAccountBackend pending;
  launch(pending);
  QAction* quit = app->window().quitAction();
  ASSERT_NE(quit, nullptr);
  const auto menus = app->window().menuBar()->actions();
  ASSERT_FALSE(menus.isEmpty());
  EXPECT_EQ(menus.front()->text(), "Orvindle");
  EXPECT_EQ(menus.front()->menu()->actions().back(), quit);
  EXPECT_EQ(quit->text(), "Quit Orvindle");
  EXPECT_EQ(quit->shortcut(), QKeySequence(QKeySequence::Quit));
  int quits = 0;
  app->window().quit = [&] { ++quits; };
  quit->trigger();
  EXPECT_EQ(quits, 1);
}

TEST_F(ShellWindowTest, SettingsCommandOpensThePaneOverTheMainWindowAndItKeepsItsState) {
  ScriptedAccountBackend pending;
  keychain->remove(KeychainManager::tokenKey);
  launch(pending);
  ASSERT_TRUE(waitFor([&] { return !root().isInitializing(); }));
  User ada;
  ada.id = 8, ada.email = "ada@example.com";
  app->appState().establishSession(ada);
  QApplication::processEvents();
  ASSERT_EQ(screenName(), "Main window");
  auto* main = qobject_cast<MainView*>(root().content());
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->settingsView(), nullptr);

  app->window().settingsAction()->trigger();
  QApplication::processEvents();
  ASSERT_EQ(root().content(), main); // the same main window, now with the pane
  ASSERT_NE(main->settingsView(), nullptr);
  EXPECT_FALSE(app->appState().showSettings());
  EXPECT_EQ(app->appState().selectedSidebarItem(), SidebarItem::settings);
  EXPECT_EQ(main->settingsView()->selectedCategory(), SettingsCategory::general);
  main->settingsView()->selectSection("keyboard");
  app->appState().setNotes({}); // another change of the state keeps the pane as it is
  QApplication::processEvents();
  ASSERT_NE(main->settingsView(), nullptr);
  EXPECT_EQ(main->settingsView()->selectedCategory(), SettingsCategory::hotkey);
  waitFor([] { return false; }, 500); // the page's fade
  EXPECT_TRUE(rendersSomething(root(), "settings-pane"));

  // Closed and opened again: the pane comes back on the page it showed last.
  app->appState().setSelectedSidebarItem(SidebarItem::dictation);
  QApplication::processEvents();
  EXPECT_EQ(main->settingsView(), nullptr);
  app->window().settingsAction()->trigger();
  QApplication::processEvents();
  ASSERT_NE(main->settingsView(), nullptr);
  EXPECT_EQ(main->settingsView()->selectedCategory(), SettingsCategory::hotkey);
}

TEST_F(ShellWindowTest, TheVerificationCardLeavesTheTopOfTheMainWindowClear) {
  ScriptedAccountBackend pending;
  launch(pending, {"orvindle"});
  auto& window = app->window();
  ASSERT_TRUE(waitFor([&] { return window.wasSized(); }));
  // Sized from the 1920 x 1080 screen, the window sits at its top centre under the notch.
  ASSERT_EQ(window.frameGeometry(), QRect(240, 90, 1440, 900));
  ASSERT_TRUE(waitFor([&] { return !root().isInitializing(); }));
  User ann;
  ann.id = 9, ann.email = "ann@example.com", ann.name = "Ann", ann.emailVerified = false;
  app->appState().establishSession(ann);
  auto& prompt = PillPromptController::shared();
  // The sign-in shows it, unless an earlier test of this process had it shown already.
  if (!waitFor([&] { return prompt.current().has_value(); }, 2000))
    prompt.promptVerifyEmailIfNeeded(true);
  ASSERT_TRUE(prompt.current());
  auto* card = dynamic_cast<PromptCardWindow*>(prompt.panel().get());
  ASSERT_NE(card, nullptr) << "the application's own card window";
  ASSERT_TRUE(waitFor([&] { return card->panel()->isVisible(); }));

  const int margin = int(PillPromptController::cardMargin);
  auto cardOnScreen = [&] {
    return card->panel()->geometry().adjusted(margin, margin, -margin, -margin);
  };
  const QRect top = window.frameGeometry().adjusted(
      0, 0, 0, int(PillPromptController::mainWindowTopStrip) - window.frameGeometry().height());
  EXPECT_FALSE(cardOnScreen().intersects(top)) << "the title and the page heading stay clear";
  EXPECT_FALSE(prompt.model().hangsFromNotch) << "so it enters from below";
  // 33 above the bottom of the screen (no desktop panel here), centred.
  EXPECT_EQ(cardOnScreen(), QRect(730, 1080 - 33 - 206, 460, 206));

  // With the window hidden the card hangs from the notch again at its next showing.
  prompt.handleClose();
  ASSERT_TRUE(waitFor([&] { return !card->panel()->isVisible(); }));
  window.hide();
  prompt.promptVerifyEmailIfNeeded(true);
  ASSERT_TRUE(waitFor([&] { return card->panel()->isVisible(); }));
  EXPECT_TRUE(prompt.model().hangsFromNotch);
  EXPECT_EQ(cardOnScreen(), QRect(730, 32 + 8, 460, 206));
}

// Signed in with the main window shown and nothing to do, the event loop sleeps: a layout that
// asks for itself again, a timer of no interval or a descriptor that is never drained would wake
// it without end, keeping a core busy.
TEST_F(ShellWindowTest, AtRestTheMainWindowSleeps) {
  ScriptedAccountBackend pending;
  launch(pending);
  ASSERT_TRUE(waitFor([&] { return !root().isInitializing(); }));
  User ada;
  ada.id = 8, ada.email = "ada@example.com";
  app->appState().establishSession(ada);
  ASSERT_TRUE(waitFor([&] { return screenName() == "Main window"; }));
  waitFor([] { return false; }, 1500); // the entrance animations end

  int wakeups = 0;
  auto counting = QObject::connect(QAbstractEventDispatcher::instance(),
                                   &QAbstractEventDispatcher::awake, [&] { ++wakeups; });
  QEventLoop rest;
  QTimer::singleShot(2000, &rest, &QEventLoop::quit);
  rest.exec();
  QObject::disconnect(counting);
  // A blinking caret and a few timers of the page; a busy loop wakes thousands of times.
  EXPECT_LE(wakeups, 24);
}

TEST_F(ShellWindowTest, TheVerificationCardCoversNeitherTheNudgeNorAButtonOfTheMainWindow) {
  ScriptedAccountBackend pending;
  launch(pending, {"orvindle"});
  auto& window = app->window();
  ASSERT_TRUE(waitFor([&] { return window.wasSized(); }));
  ASSERT_TRUE(waitFor([&] { return !root().isInitializing(); }));
  User ann;
  ann.id = 9, ann.email = "ann@example.com", ann.name = "Ann", ann.emailVerified = false;
  app->appState().establishSession(ann);
  ASSERT_TRUE(waitFor([&] { return screenName() == "Main window"; }));
  auto& prompt = PillPromptController::shared();
  if (prompt.panel() && prompt.panel()->isVisible()) { // the sign-in showed it already
    prompt.handleClose();
    ASSERT_TRUE(waitFor([&] { return !prompt.panel()->isVisible(); }));
  }
  // The first nudge is up at the bottom centre, where the card goes below the window's top.
  auto& nudges = PillNudgeController::shared();
  nudges.show(NudgeCenter::nudge(PillNudgeKind::holdFn));
  ASSERT_TRUE(waitFor([&] { return nudges.isPanelVisible(); }));
  auto* nudgeWindow = dynamic_cast<NoticeCardWindow*>(nudges.presenter().panel().get());
  ASSERT_NE(nudgeWindow, nullptr);
  const int nudgeMargin = int(NoticePresenter::cardMargin);
  const QRect nudgeCard = nudgeWindow->panel()->geometry().adjusted(nudgeMargin, nudgeMargin,
                                                                    -nudgeMargin, -nudgeMargin);

  prompt.promptVerifyEmailIfNeeded(true);
  auto* card = dynamic_cast<PromptCardWindow*>(prompt.panel().get());
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(waitFor([&] { return card->panel()->isVisible(); }));
  const int margin = int(PillPromptController::cardMargin);
  const QRect cardOnScreen = card->panel()->geometry().adjusted(margin, margin, -margin, -margin);
  EXPECT_FALSE(cardOnScreen.intersects(nudgeCard)) << "the nudge and its Got it stay in view";
  int buttons = 0;
  for (auto* button : window.findChildren<QAbstractButton*>()) {
    const QRect shown = button->visibleRegion().boundingRect();
    if (!button->isVisible() || shown.isEmpty())
      continue;
    ++buttons;
    const QRect global(button->mapToGlobal(shown.topLeft()), shown.size());
    EXPECT_FALSE(cardOnScreen.intersects(global))
        << button->objectName().toStdString() << " " << button->text().toStdString();
  }
  EXPECT_GT(buttons, 5) << "the main window's page is up";
  // While the card is up no nudge comes over it.
  nudges.dismiss();
  ASSERT_TRUE(waitFor([&] { return !nudges.isPanelVisible(); }));
  EXPECT_FALSE(NudgeCenter::shared().canShow(true));
  prompt.handleClose();
  ASSERT_TRUE(waitFor([&] { return !card->panel()->isVisible(); }));
}
