// The dictation key and its chords in a Wayland session, through the real application on a
// headless sway with the README's own binding lines: sway runs `orvindle --key ...` for each
// press and release, which hands it to the running instance. The account is signed in against a
// real backend; the microphone is a private sound server's silent source, so each take ends as
// "No speech in take" and the next may start. The windows go to XWayland.
#include "app/backend/APIClient.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/OnboardingRequest.h"
#include "app/backend/OnboardingResponse.h"
#include "app/backend/SignupRequest.h"
#include "app/testkit/HeadlessSway.h"
#include "app/testkit/QuitBySignal.h"
#include "base/ManualClock.h"
#include "base/WorkerPool.h"
#include "base/tests/BuildFolder.h"
#include "platform/keychain/FileSecretStore.h"
#include "platform/keychain/SecretStore.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace orv;
using namespace std::chrono_literals;
using orv::testing::HeadlessSway;

namespace {

constexpr const char* waylandApiPath = "/functions/v1/orvindle-api";

// The README's lines for sway: every indented "bindsym" line of it.
std::string readmeSwayLines() {
  std::ifstream cache(orv::testing::buildFolder() / "CMakeCache.txt");
  std::string line, source;
  while (std::getline(cache, line))
    if (line.rfind("CMAKE_HOME_DIRECTORY:INTERNAL=", 0) == 0)
      source = line.substr(line.find('=') + 1);
  std::ifstream readme(fs::path(source) / "README.md");
  std::string lines;
  while (std::getline(readme, line))
    if (line.rfind("    bindsym ", 0) == 0)
      lines += line.substr(4) + "\n";
  return lines;
}

// Signs up a user who has finished onboarding; the session token.
std::string waylandSignUp(int port) {
  ManualClock clock;
  WorkerPool pool{2};
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.test"};
  APIClient::Configuration config;
  config.baseURL = "http://127.0.0.1:" + std::to_string(port) + waylandApiPath;
  APIClient api(config, keychain, pool, clock);
  auto await = [&](auto go) {
    std::optional<bool> done;
    go([&](bool ok) { clock.post([&done, ok] { done = ok; }); });
    for (int i = 0; i < 15000 && !done; ++i) {
      clock.runPending();
      std::this_thread::sleep_for(2ms);
    }
    return done.value_or(false);
  };
  std::string token;
  const bool signedUp = await([&](auto done) {
    api.post<AuthResponse>(
        "/api/auth/signup",
        SignupRequest{"wren@example.com", "Passw0rd", std::string("Wren"), true},
        [&, done](Outcome<AuthResponse> r) {
          if (r.ok())
            token = r.value().token;
          done(r.ok());
        },
        false);
  });
  if (!signedUp)
    return {};
  keychain.save(token, KeychainManager::tokenKey);
  OnboardingRequest answers{"Wren", {}, std::nullopt, "email", std::nullopt};
  const bool onboarded = await([&](auto done) {
    api.post<OnboardingResponse>("/api/onboarding", answers,
                                 [done](Outcome<OnboardingResponse> r) { done(r.ok()); });
  });
  return onboarded ? token : std::string();
}

class WaylandKeysTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (const std::string why = HeadlessSway::unavailableReason(); !why.empty())
      GTEST_SKIP() << why;
    server_ = std::make_unique<test::ServerProcess>(
        std::vector<std::string>{"--port", "0", "--db", (folder_.path() / "db.sqlite3").string(),
                                 "--argon2-ops", "1", "--argon2-mem", "8192"},
        folder_.path());
    auto port = server_->waitForPort();
    ASSERT_TRUE(port) << server_->output();
    port_ = *port;
    const std::string token = waylandSignUp(port_);
    ASSERT_FALSE(token.empty()) << server_->output();

    // `orvindle` on the PATH sway runs its bindings with, as after an installation.
    const fs::path bin = folder_.path() / "bin";
    fs::create_directories(bin);
    fs::create_symlink(orv::testing::buildFolder() / "app" / "orvindle" / "orvindle",
                       bin / "orvindle");
    fs::permissions(folder_.path(),
                    fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    const std::string lines = readmeSwayLines();
    ASSERT_NE(lines.find("orvindle --key press dictation"), std::string::npos) << lines;
    const char* path = std::getenv("PATH");
    pathForSway_ = bin.string() + ":" + (path ? path : "/usr/bin:/bin");
    sway_ = std::make_unique<HeadlessSway>(
        HeadlessSway::Options{lines, true, true, {{"PATH", pathForSway_}}});
    std::string error;
    ASSERT_TRUE(sway_->start(&error)) << error;
    ASSERT_EQ(sway_->swaymsg({"exec", "true"}), 0); // the IPC answers

    home_ = sway_->userFolder() / "app";
    for (const char* sub : {"config/Orvindle", "data", "state", "cache", "pulse"})
      fs::create_directories(home_ / sub);
    std::ofstream(home_ / "config" / "Orvindle" / "settings.json")
        << R"({"globalHotkeyEnabled": true, "whisperModelDownloadAddress": "http://127.0.0.1:9"})";
    {
      FileSecretStore files(home_ / "data" / "OrvindleMac" / "Keychain");
      KeychainManager keychain(files, "com.orvindle.mac");
      keychain.save(token, KeychainManager::tokenKey);
    }
    sway_->giveToUser(home_);

    // The microphone: a private sound server whose default source is a silent sink's monitor.
    pulse_ = sway_->spawn(
        {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-L",
         "module-native-protocol-unix auth-anonymous=1 socket=" +
             (home_ / "pulse" / "native").string(),
         "-L", "module-null-source source_name=quiet", "-L", "module-always-sink"},
        {{"HOME", (home_ / "pulse").string()}});
  }

  std::map<std::string, std::string> appEnvironment() const {
    return {{"HOME", home_.string()},
            {"XDG_CONFIG_HOME", (home_ / "config").string()},
            {"XDG_DATA_HOME", (home_ / "data").string()},
            {"XDG_STATE_HOME", (home_ / "state").string()},
            {"XDG_CACHE_HOME", (home_ / "cache").string()},
            {"PULSE_SERVER", "unix:" + (home_ / "pulse" / "native").string()},
            {"ORVINDLE_BACKEND_URL", "http://127.0.0.1:" + std::to_string(port_) + waylandApiPath},
            {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"},
            {"PATH", pathForSway_}};
  }

  // Presses keys and waits for `line` in the application's log after them.
  bool keysUntil(HeadlessSway::Child& app, const std::vector<std::string>& keys,
                 const std::string& line) {
    const size_t from = app.output.size();
    return sway_->keys(keys) && app.readUntil(line, 60s, from);
  }

  test::TempFolder folder_;
  std::unique_ptr<test::ServerProcess> server_;
  int port_ = 0;
  std::unique_ptr<HeadlessSway> sway_;
  fs::path home_;
  std::string pathForSway_;
  std::unique_ptr<HeadlessSway::Child> pulse_;
};

TEST_F(WaylandKeysTest, TheKeyAndItsChordsThroughSwaysBindingsOverANativeWindow) {
  // The sound server answers before the application starts: it reads the sources once.
  bool answers = false;
  for (int i = 0; i < 300 && !answers && pulse_->running(); ++i)
    answers = sway_->spawn({"pactl", "info"}, appEnvironment())->finish(30s) == 0 ||
              (std::this_thread::sleep_for(100ms), false);
  ASSERT_TRUE(answers) << (pulse_->readUntil("-", 1s), pulse_->output);
  // The accessibility bus is on, as a desktop's setting would have it, before the window starts.
  ASSERT_EQ(sway_
                ->spawn({"dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                         "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                         "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true"})
                ->finish(60s),
            0);
  auto window = sway_->startTextWindow("Wayland notes");
  ASSERT_TRUE(window->running()) << window->output << sway_->log();

  // The bindings' command form before the application runs: it says so and fails.
  auto early = sway_->spawn({"orvindle", "--key", "press", "dictation"}, appEnvironment());
  EXPECT_EQ(early->finish(60s), 1) << early->output;
  EXPECT_NE(early->output.find("Orvindle is not running"), std::string::npos) << early->output;

  auto app = sway_->spawn({"orvindle"}, appEnvironment());
  ASSERT_TRUE(app->readUntil("Global hot keys on through the compositor's bindings", 120s))
      << app->output;
  EXPECT_NE(app->output.find("the dictation key is Control_R"), std::string::npos);
  // Its main window is an X11 window, on XWayland; then the text window gets the focus back.
  ASSERT_TRUE(sway_->waitForFocus("Orvindle (X11)", 120s)) << sway_->focusedWindow();
  ASSERT_EQ(sway_->swaymsg({"[app_id=orv-test-text-window] focus"}), 0);
  ASSERT_TRUE(sway_->waitForFocus("Wayland notes orv-test-text-window", 60s))
      << sway_->focusedWindow();

  // The front application is the native window, named from AT-SPI and sway (the probe runs
  // beside the instance and prints it).
  auto probe = sway_->spawn({"orvindle", "--tab-probe"}, appEnvironment());
  EXPECT_EQ(probe->finish(120s), 0) << probe->output;
  EXPECT_NE(probe->output.find("frontmost: orv-test-text-window [orv-test-text-window]"),
            std::string::npos)
      << probe->output;

  struct ChordCase {
    const char* what;
    std::vector<std::string> keys;
    std::vector<std::string> lines; // in the log, in order
  };
  const std::vector<std::string> tap{"-P", "Control_R", "-s", "60", "-p", "Control_R"};
  auto then = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), {"-s", "60"});
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const ChordCase cases[] = {
      {"a hold starts a take and its release ends it",
       {"-P", "Control_R", "-s", "700", "-p", "Control_R"},
       {"Fn held", "Audio captured", "No speech in take", "Take closed"}},
      {"a double press goes hands-free", {}, {"Double-tap Fn"}},
      {"a press ends the hands-free take", tap, {"Audio captured", "Take closed"}},
      {"Super with the key starts a take for the application in front",
       {"-M", "logo", "-P", "Control_R", "-s", "60", "-p", "Control_R", "-m", "logo"},
       {"Cmd+Fn"}},
      // The front application is a destination not seen before: the first-use style question
      // comes first, and a press closes it with the take, as on X11.
      {"a press ends it", tap, {"Take closed"}},
      {"hands-free again", {}, {"Double-tap Fn"}},
      {"Alt with the key ends it for review",
       {"-M", "alt", "-P", "Control_R", "-s", "60", "-p", "Control_R", "-m", "alt"},
       {"held for review", "Audio captured", "Take closed"}},
      {"the key with M starts a meeting",
       {"-P", "Control_R", "-s", "60", "-P", "m", "-s", "60", "-p", "m", "-p", "Control_R"},
       {"Fn+M, starting meeting"}},
  };
  // Two taps (no keys in the table). Each press and release is a program sway starts; on a
  // loaded machine one may come late enough to read as a hold, or be overtaken by the next: the
  // take that starts then is ended and the double press made again, up to three times.
  auto doublePress = [&] {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const size_t from = app->output.size();
      if (!sway_->keys(then(tap, tap)))
        return false;
      app->readUntil("[Hotkey]", 20s, from);
      if (app->readUntil("Double-tap Fn", 2s, from))
        return true;
      if (app->output.find("Fn held", from) != std::string::npos &&
          !keysUntil(*app, tap, "Take closed"))
        return false;
    }
    return false;
  };
  for (const ChordCase& c : cases) {
    SCOPED_TRACE(c.what);
    size_t from = app->output.size();
    ASSERT_TRUE(c.keys.empty() ? doublePress() : sway_->keys(c.keys)) << app->output;
    for (const std::string& line : c.lines) {
      ASSERT_TRUE(app->readUntil(line, 60s, from)) << app->output;
      from = app->output.find(line, from) + line.size();
    }
  }
  EXPECT_TRUE(window->running());
  // The session's end: the compositor's IPC closes in order and the application ends with
  // status 0.
  EXPECT_EQ(orv::testing::quitBySignal(*app), 0) << app->output;
}

} // namespace
