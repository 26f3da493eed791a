// The application's resident memory over 50 silent takes, in a Wayland session and on X11: the
// real program signed in against a real backend, its microphone a private sound server's silent
// source (each take ends as "No speech in take"), Right Ctrl held 0.7 s for each take as a hand
// holds it; on a headless sway with the README's binding lines, and on a private X server with
// the key pressed through XTest. Reported in MB: at the start, right after the last take
// ("after_takes_mb"), 15 s later once idle decoders went ("settled_mb"), and the peak. And a
// flood of the key's presses and releases on sway (BM_KeyFloodOnSway, below). And spoken takes
// on sway at a person's pace and faster: one at a time, ten in a row 150 ms apart, and 60 quick
// ones (BM_SpokenTakesOnSway, below).
#include "app/backend/KeychainManager.h"
#include "app/backend/testing/OnboardedSignUp.h"
#include "app/dictation/panel/views/tests/desktop/ChildProcess.h"
#include "app/shell/views/tests/SpokenMicrophone.h"
#include "app/testkit/HeadlessSway.h"
#include "app/testkit/QuitBySignal.h"
#include "app/testkit/ReadmeLines.h"
#include "app/testkit/XvfbSession.h"
#include "base/tests/BuildFolder.h"
#include "bench/BenchOnce.h"
#include "platform/keychain/FileSecretStore.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/TempFolder.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace orv;
using namespace std::chrono_literals;
using orv::testing::HeadlessSway;

constexpr const char* apiPath = "/functions/v1/orvindle-api";

// A "VmRSS" or "VmHWM" figure of the process, in MB.
double memoryMb(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0)
      return std::stod(line.substr(field.size() + 1)) / 1024.0;
  return 0;
}

// A backend of its own on 127.0.0.1 with a user signed up who has finished onboarding; the
// token is empty when the backend did not start or refused the user.
struct SignedUpBackend {
  test::TempFolder folder;
  test::ServerProcess server{{"--port", "0", "--db", (folder.path() / "db.sqlite3").string(),
                              "--argon2-ops", "1", "--argon2-mem", "8192"},
                             folder.path()};
  std::optional<int> port = server.waitForPort();
  std::string token = port ? orv::testing::onboardedSignUp(*port, apiPath) : "";
};

// A returning user's files under `config` and `data`: the hot key on, no model download, and
// the session token in the keychain.
void writeSignedInFiles(const fs::path& config, const fs::path& data, const std::string& token) {
  fs::create_directories(config / "Orvindle");
  std::ofstream(config / "Orvindle" / "settings.json")
      << R"({"globalHotkeyEnabled": true, "whisperModelDownloadAddress": "http://127.0.0.1:9"})";
  FileSecretStore files(data / "OrvindleMac" / "Keychain");
  KeychainManager keychain(files, "com.orvindle.mac");
  keychain.save(token, KeychainManager::tokenKey);
}

// The real program on a headless sway with the README's binding lines, signed in, its
// microphone a private sound server's silent source: `orvindle` is the running application, and
// `environment` what a second start of it needs.
struct OnSway {
  SignedUpBackend backend;
  std::unique_ptr<HeadlessSway> sway;
  std::map<std::string, std::string> environment;
  std::unique_ptr<HeadlessSway::Child> pulse, orvindle;
  orv::testing::SpokenMicrophone spoken; // `spoken`: the microphone plays speech
  std::unique_ptr<HeadlessSway::Child> speaker;

  // Empty when it runs, else why not.
  std::string start(bool speaking = false) {
    if (std::string why = HeadlessSway::unavailableReason(); !why.empty())
      return why;
    if (backend.token.empty())
      return "no account on the backend";
    // `orvindle` on the PATH sway runs its bindings with.
    const fs::path bin = backend.folder.path() / "bin";
    fs::create_directories(bin);
    fs::permissions(backend.folder.path(),
                    fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    const char* path = std::getenv("PATH");
    const std::string pathForSway = bin.string() + ":" + (path ? path : "/usr/bin:/bin");
    sway = std::make_unique<HeadlessSway>(HeadlessSway::Options{
        orv::testing::readmeSwayLines(), true, true, {{"PATH", pathForSway}}});
    std::string error;
    if (!sway->start(&error))
      return error;
    const fs::path app =
        sway->program(orv::testing::buildFolder() / "app" / "orvindle" / "orvindle",
                      {"tarnwick", "ambrelle"}, &error);
    const fs::path key = sway->program(
        orv::testing::buildFolder() / "app" / "orvindle" / "orvindle-key", {}, &error);
    if (app.empty() || key.empty())
      return error;
    fs::create_symlink(app, bin / "orvindle");
    fs::create_symlink(key, bin / "orvindle-key");

    const fs::path home = sway->userFolder() / "app";
    for (const char* sub : {"config/Orvindle", "data", "state", "cache", "pulse"})
      fs::create_directories(home / sub);
    writeSignedInFiles(home / "config", home / "data", backend.token);
    sway->giveToUser(home);
    environment = {
        {"HOME", home.string()},
        {"XDG_CONFIG_HOME", (home / "config").string()},
        {"XDG_DATA_HOME", (home / "data").string()},
        {"XDG_STATE_HOME", (home / "state").string()},
        {"XDG_CACHE_HOME", (home / "cache").string()},
        {"PULSE_SERVER", "unix:" + (home / "pulse" / "native").string()},
        {"ORVINDLE_BACKEND_URL", "http://127.0.0.1:" + std::to_string(*backend.port) + apiPath},
        {"PATH", pathForSway}};
    if (speaking) {
      spoken.start(backend.folder.path());
      if (::testing::Test::HasFatalFailure())
        return "the spoken microphone did not start";
      spoken.pulse->letOtherUsersIn();
      environment["PULSE_SERVER"] = spoken.pulse->address();
      speaker = sway->spawn(spoken.speaker);
    } else {
      pulse = sway->spawn(
          {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-L",
           "module-native-protocol-unix auth-anonymous=1 socket=" +
               (home / "pulse" / "native").string(),
           "-L", "module-null-source source_name=quiet", "-L", "module-always-sink"},
          {{"HOME", (home / "pulse").string()}});
    }
    bool answers = false;
    for (int i = 0; i < 300 && !answers && (speaking || pulse->running()); ++i)
      answers = sway->spawn({"pactl", "info"}, environment)->finish(30s) == 0 ||
                (std::this_thread::sleep_for(100ms), false);
    if (!answers)
      return "the sound server did not answer";
    orvindle = sway->spawn({"orvindle"}, environment);
    if (!orvindle->readUntil("Listening to sway's binding events", 120s))
      return "the application did not start: " + orvindle->output;
    std::this_thread::sleep_for(3s); // its start settles
    return {};
  }
};

void BM_FiftySilentTakesOnSway(benchmark::State& state) {
  const int takes = bench::sized(50, 3);
  OnSway on;
  if (const std::string why = on.start(); !why.empty())
    return state.SkipWithError(why.c_str());
  HeadlessSway& sway = *on.sway;
  auto& orvindle = on.orvindle;
  double start = 0, afterTakes = 0, settled = 0, peak = 0;
  for (auto _ : state) {
    start = memoryMb(orvindle->pid, "VmRSS");
    for (int i = 0; i < takes; ++i) {
      const size_t from = orvindle->output.size();
      if (!sway.keys(
              {"-P", "Control_R", "-M", "ctrl", "-s", "700", "-p", "Control_R", "-m", "ctrl"}) ||
          !orvindle->readUntil("Take closed", 60s, from))
        return state.SkipWithError(("a take did not end: " + orvindle->output).c_str());
    }
    afterTakes = memoryMb(orvindle->pid, "VmRSS");
    std::this_thread::sleep_for(15s);
    settled = memoryMb(orvindle->pid, "VmRSS");
    peak = memoryMb(orvindle->pid, "VmHWM");
  }
  state.counters["start_mb"] = start;
  state.counters["after_takes_mb"] = afterTakes;
  state.counters["settled_mb"] = settled;
  state.counters["peak_mb"] = peak;
  state.counters["takes"] = takes;
  orv::testing::quitBySignal(*orvindle);
}
BENCHMARK(BM_FiftySilentTakesOnSway)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A flood of the dictation key's press and release events on sway's socket (its bindings run
// for keys pressed as fast as a virtual keyboard goes): the takes it starts are bounded, so the
// application stays small, answers a second start (the window shown) at once, and ends on
// SIGTERM within its quit's 10 s. Reported: the peak and last resident memory in MB, the
// slowest second start and the quit in seconds, the takes started and the presses refused.
void BM_KeyFloodOnSway(benchmark::State& state) {
  const int pairs = bench::sized(10000, 400); // a press and a release each
  constexpr int chunk = 250;
  OnSway on;
  if (const std::string why = on.start(); !why.empty())
    return state.SkipWithError(why.c_str());
  HeadlessSway& sway = *on.sway;
  auto& orvindle = on.orvindle;
  double start = memoryMb(orvindle->pid, "VmRSS"), peak = 0, last = 0, slowestShow = 0,
         showAfter = 0, quit = 0;
  // A second start, which shows the running application's window and ends: its seconds.
  auto showRequest = [&] {
    const auto from = std::chrono::steady_clock::now();
    const int status = sway.spawn({"orvindle"}, on.environment)->finish(30s);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    return status == 0 ? took : 30.0;
  };
  auto readOn = [&] { orvindle->readUntil("\x01never", 10ms, orvindle->output.size()); };
  for (auto _ : state) {
    for (int sent = 0; sent < pairs; sent += chunk) {
      std::vector<std::string> keys;
      for (int i = 0; i < chunk; ++i)
        for (const char* k : {"-P", "Control_R", "-M", "ctrl", "-p", "Control_R", "-m", "ctrl"})
          keys.emplace_back(k);
      if (!sway.keys(keys))
        return state.SkipWithError("the virtual keyboard did not run");
      readOn();
      last = memoryMb(orvindle->pid, "VmRSS");
      peak = std::max(peak, last);
      if ((sent / chunk) % 8 == 4)
        slowestShow = std::max(slowestShow, showRequest());
    }
    for (int i = 0; i < 100; ++i) { // what the flood left finishes
      readOn();
      peak = std::max(peak, memoryMb(orvindle->pid, "VmRSS"));
      std::this_thread::sleep_for(50ms);
    }
    showAfter = showRequest();
    last = memoryMb(orvindle->pid, "VmRSS");
    peak = std::max(peak, memoryMb(orvindle->pid, "VmHWM"));
    // The key still makes a take once the flood is over.
    const size_t from = orvindle->output.size();
    if (!sway.keys(
            {"-P", "Control_R", "-M", "ctrl", "-s", "700", "-p", "Control_R", "-m", "ctrl"}) ||
        !orvindle->readUntil("Take closed", 60s, from))
      return state.SkipWithError("no take after the flood");
  }
  state.counters["takes"] =
      double(orvindle->logged("quick dictation") + orvindle->logged("showing floating panel"));
  state.counters["refused"] = double(orvindle->logged("takes are still finishing"));
  const auto from = std::chrono::steady_clock::now();
  const int status = orv::testing::quitBySignal(*orvindle, 30s);
  quit = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
  state.counters["start_mb"] = start;
  state.counters["peak_mb"] = peak;
  state.counters["last_mb"] = last;
  state.counters["slowest_show_s"] = slowestShow; // during the flood
  state.counters["show_after_s"] = showAfter;
  state.counters["quit_s"] = status == 0 ? quit : -1;
  state.counters["pairs"] = pairs;
}
BENCHMARK(BM_KeyFloodOnSway)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Spoken takes at three paces, each on a sway and an application of its own, Right Ctrl held as a
// hand holds it: `one at a time` (held 1.5 s, the next once the last take closed), `in a row`
// (held 1.5 s, the next pressed 150 ms after the release) and `quick` (held 0.2 s, past the
// 0.12 s a hold takes to start, the next 0.1 s after). Reported in MB: at the start, the peak,
// and 20 s after the last take closed; and the takes made and refused.
void BM_SpokenTakesOnSway(benchmark::State& state) {
  struct Pace {
    int takes, holdMs, gapMs;
    bool oneAtATime;
  };
  const Pace pace = state.range(0) == 0   ? Pace{bench::sized(10, 2), 1500, 0, true}
                    : state.range(0) == 1 ? Pace{bench::sized(10, 2), 1500, 150, false}
                                          : Pace{bench::sized(60, 4), 200, 100, false};
  state.SetLabel(state.range(0) == 0   ? "one at a time"
                 : state.range(0) == 1 ? "in a row"
                                       : "quick");
  OnSway on;
  if (const std::string why = on.start(true); !why.empty())
    return state.SkipWithError(why.c_str());
  HeadlessSway& sway = *on.sway;
  auto& orvindle = on.orvindle;
  const double start = memoryMb(orvindle->pid, "VmRSS");
  double settled = 0, peak = 0;
  const std::vector<std::string> hold{
      "-P", "Control_R", "-M", "ctrl", "-s", std::to_string(pace.holdMs),
      "-p", "Control_R", "-m", "ctrl"};
  const size_t from = orvindle->output.size();
  for (auto _ : state) {
    if (pace.oneAtATime) {
      for (int i = 0; i < pace.takes; ++i) {
        const size_t before = orvindle->output.size();
        if (!sway.keys(hold) || !orvindle->readUntil("Take closed", 120s, before))
          return state.SkipWithError(("a take did not end: " + orvindle->output).c_str());
      }
    } else {
      std::vector<std::string> keys;
      for (int i = 0; i < pace.takes; ++i) {
        keys.insert(keys.end(), hold.begin(), hold.end());
        if (i + 1 < pace.takes)
          keys.insert(keys.end(), {"-s", std::to_string(pace.gapMs)});
      }
      if (!sway.keys(keys))
        return state.SkipWithError("the virtual keyboard did not run");
    }
    // Every take made has closed (its text pasted or its silence said), or two minutes went by.
    for (auto until = std::chrono::steady_clock::now() + 120s;
         orvindle->logged("Take closed", from) < orvindle->logged("quick dictation", from) &&
         std::chrono::steady_clock::now() < until;)
      orvindle->readUntil("Take closed", 1s, orvindle->output.size());
    for (int i = 0; i < bench::sized(200, 20); ++i) // 20 s, the output read meanwhile
      orvindle->readUntil("\x01never", 100ms, orvindle->output.size());
    settled = memoryMb(orvindle->pid, "VmRSS");
    peak = memoryMb(orvindle->pid, "VmHWM");
  }
  state.counters["start_mb"] = start;
  state.counters["peak_mb"] = peak;
  state.counters["settled_20s_mb"] = settled;
  state.counters["presses"] = pace.takes;
  state.counters["takes"] = double(orvindle->logged("quick dictation", from));
  state.counters["refused"] = double(orvindle->logged("takes are still finishing", from));
  state.counters["closed"] = double(orvindle->logged("Take closed", from));
  orv::testing::quitBySignal(*orvindle);
}
BENCHMARK(BM_SpokenTakesOnSway)
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Whether a line of the child's output holds `text` within `limit`, from line `from` on.
bool childSays(test::ChildProcess& child, const std::string& text, size_t from,
               std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    child.printed("");
    for (size_t i = from; i < child.lines.size(); ++i)
      if (child.lines[i].find(text) != std::string::npos)
        return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

void BM_FiftySilentTakesOnX11(benchmark::State& state) {
  const int takes = bench::sized(50, 3);
  orv::testing::XvfbSession::ensure();
  SignedUpBackend backend;
  if (backend.token.empty())
    return state.SkipWithError("no account on the backend");
  const fs::path config = std::getenv("XDG_CONFIG_HOME"), data = std::getenv("XDG_DATA_HOME");
  writeSignedInFiles(config, data, backend.token);
  for (const char* wayland : {"WAYLAND_DISPLAY", "SWAYSOCK", "XDG_SESSION_TYPE"})
    ::unsetenv(wayland);
  const fs::path pulseFolder = backend.folder.path() / "pulse";
  fs::create_directories(pulseFolder);
  ::setenv("PULSE_SERVER", ("unix:" + (pulseFolder / "native").string()).c_str(), 1);
  test::ChildProcess pulse(
      {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
       "--system=no", "-L",
       "module-native-protocol-unix auth-anonymous=1 socket=" + (pulseFolder / "native").string(),
       "-L", "module-null-source source_name=quiet", "-L", "module-always-sink"});
  bool answers = false;
  for (int i = 0; i < 300 && !answers; ++i)
    answers = std::system("pactl info >/dev/null 2>&1") == 0 ||
              (std::this_thread::sleep_for(100ms), false);
  if (!answers)
    return state.SkipWithError("the sound server did not answer");
  ::setenv("ORVINDLE_BACKEND_URL",
           ("http://127.0.0.1:" + std::to_string(*backend.port) + apiPath).c_str(), 1);
  test::ChildProcess orvindle(
      {(orv::testing::buildFolder() / "app" / "orvindle" / "orvindle").string()});
  if (!childSays(orvindle, "Global hot keys on", 0, 120s))
    return state.SkipWithError("the application did not start");
  std::this_thread::sleep_for(3s); // its start settles
  Display* display = XOpenDisplay(nullptr);
  const KeyCode key = XKeysymToKeycode(display, XStringToKeysym("Control_R"));
  double start = 0, afterTakes = 0, settled = 0, peak = 0;
  for (auto _ : state) {
    start = memoryMb(orvindle.pid, "VmRSS");
    for (int i = 0; i < takes; ++i) {
      const size_t from = orvindle.lines.size();
      XTestFakeKeyEvent(display, key, True, 0);
      XSync(display, False);
      std::this_thread::sleep_for(700ms);
      XTestFakeKeyEvent(display, key, False, 0);
      XSync(display, False);
      if (!childSays(orvindle, "Take closed", from, 60s))
        return state.SkipWithError("a take did not end");
    }
    afterTakes = memoryMb(orvindle.pid, "VmRSS");
    for (int i = 0; i < 15 * 50; ++i) { // the output read meanwhile
      orvindle.printed("");
      std::this_thread::sleep_for(20ms);
    }
    settled = memoryMb(orvindle.pid, "VmRSS");
    peak = memoryMb(orvindle.pid, "VmHWM");
  }
  XCloseDisplay(display);
  state.counters["start_mb"] = start;
  state.counters["after_takes_mb"] = afterTakes;
  state.counters["settled_mb"] = settled;
  state.counters["peak_mb"] = peak;
  state.counters["takes"] = takes;
}
BENCHMARK(BM_FiftySilentTakesOnX11)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
