// A cold start to the first window: the real application (signed in against a real backend, its
// secrets in files, no session bus) started on a private X server until its main window is
// mapped, beside a bare Qt Widgets program's window; each started anew every time, in turn, and
// reported as medians and their ratio, with the application's resident memory when its window
// was mapped. ORV_BENCH_APP names another build of the application (or a command that runs it,
// such as a profiler), ORV_BENCH_MAP_SECONDS how long a window is waited for (60 s).
#include "app/backend/KeychainManager.h"
#include "app/backend/testing/OnboardedSignUp.h"
#include "base/testing/PrivateXServer.h"
#include "bench/BenchOnce.h"
#include "platform/keychain/FileSecretStore.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/TempFolder.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace orv;
using Clock = std::chrono::steady_clock;

constexpr const char* apiPath = "/functions/v1/orvindle-api";

std::string appPath() {
  const char* other = std::getenv("ORV_BENCH_APP");
  return other && *other ? other : ORV_APP;
}

double rssMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0)
      return std::stod(line.substr(6)) / 1024;
  return -1;
}

pid_t spawn(const std::string& program, const fs::path& home, const std::string& display,
            const std::string& backend) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::setenv("DISPLAY", display.c_str(), 1);
    for (const char* name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "PULSE_SERVER"})
      ::unsetenv(name);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (home / "no-bus").string()).c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("ORVINDLE_BACKEND_URL", backend.c_str(), 1);
    for (const char* name : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                             "XDG_RUNTIME_DIR"})
      ::setenv(name, (home / name).c_str(), 1);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    ::execv(path.c_str(), argv);
    ::_exit(127);
  }
  return pid;
}

// Watches the X server's top-level windows as they are mapped.
class MapWatch {
public:
  explicit MapWatch(const std::string& display) : x_(XOpenDisplay(display.c_str())) {
    if (x_)
      XSelectInput(x_, DefaultRootWindow(x_), SubstructureNotifyMask);
  }
  ~MapWatch() {
    if (x_)
      XCloseDisplay(x_);
  }
  bool ok() const { return x_ != nullptr; }
  // Waits for a window titled `title` to be mapped; when, or none after `limit`.
  std::optional<Clock::time_point> mapped(const std::string& title, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
      while (XPending(x_)) {
        XEvent event;
        XNextEvent(x_, &event);
        if (event.type != MapNotify)
          continue;
        const auto at = Clock::now();
        char* name = nullptr;
        const bool named = XFetchName(x_, event.xmap.window, &name) && name && title == name;
        if (name)
          XFree(name);
        if (named)
          return at;
      }
      pollfd p{ConnectionNumber(x_), POLLIN, 0};
      ::poll(&p, 1, 5);
    }
    return std::nullopt;
  }

private:
  Display* x_;
};

// The processor time a process used so far (all its threads, user and system), in ms: less
// moved by the machine's load than the wall time.
double cpuMs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos)
    return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15)
      ticks += std::stod(field);
  return ticks * 1000 / double(::sysconf(_SC_CLK_TCK));
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

void BM_ColdStartToFirstWindow(benchmark::State& state) {
  testing::PrivateXServer x("1400x950x24");
  if (x.display().empty())
    return state.SkipWithError("no X server");
  test::TempFolder folder;
  test::ServerProcess server({"--port", "0", "--db", (folder.path() / "db.sqlite3").string(),
                              "--argon2-ops", "1", "--argon2-mem", "8192"},
                             folder.path());
  const auto port = server.waitForPort();
  const std::string token = port ? orv::testing::onboardedSignUp(*port, apiPath) : "";
  if (token.empty())
    return state.SkipWithError("no account on the backend");
  const std::string url = "http://127.0.0.1:" + std::to_string(*port) + apiPath;
  const fs::path home = folder.path() / "home";
  fs::create_directories(home / "XDG_CONFIG_HOME" / "Orvindle");
  fs::create_directories(home / "XDG_RUNTIME_DIR");
  fs::permissions(home / "XDG_RUNTIME_DIR", fs::perms::owner_all);
  std::ofstream(home / "XDG_CONFIG_HOME" / "Orvindle" / "settings.json")
      << R"({"whisperModelDownloadAddress": "http://127.0.0.1:9"})";
  {
    FileSecretStore files(home / "XDG_DATA_HOME" / "OrvindleMac" / "Keychain");
    KeychainManager keychain(files, "com.orvindle.mac");
    keychain.save(token, KeychainManager::tokenKey);
  }

  const int rounds = orv::bench::sized(10, 2);
  std::vector<double> bare, app, memory, bareCpu, appCpu;
  // One start of `program` until its window titled `title` is mapped: milliseconds, or -1.
  auto once = [&](const std::string& program, const std::string& title, bool ofApp) {
    MapWatch watch(x.display());
    if (!watch.ok())
      return -1.0;
    const auto started = Clock::now();
    const pid_t pid = spawn(program, home, x.display(), url);
    const char* limit = std::getenv("ORV_BENCH_MAP_SECONDS");
    const auto at = watch.mapped(title, std::chrono::seconds(limit ? std::atoi(limit) : 60));
    if (at) {
      (ofApp ? appCpu : bareCpu).push_back(cpuMs(pid));
      if (ofApp)
        memory.push_back(rssMb(pid));
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return at ? std::chrono::duration<double, std::milli>(*at - started).count() : -1.0;
  };
  once(appPath(), "Orvindle", false); // the first start makes the account's files
  for (auto _ : state) {
    for (int i = 0; i < rounds; ++i) {
      bare.push_back(once(ORV_BARE_WINDOW, "Bare window", false));
      app.push_back(once(appPath(), "Orvindle", true));
      if (bare.back() < 0 || app.back() < 0)
        return state.SkipWithError("a window was not mapped within a minute");
    }
  }
  const double ratio = median(app) / median(bare);
  state.counters["bare_ms"] = median(bare);
  state.counters["app_ms"] = median(app);
  state.counters["ratio"] = ratio;
  state.counters["app_rss_MB"] = median(memory);
  state.counters["bare_cpu_ms"] = median(bareCpu);
  state.counters["app_cpu_ms"] = median(appCpu);
  std::fprintf(stderr,
               "  to the first window (median of %zu): the application %.0f ms (%.0f-%.0f), a bare "
               "Qt window %.0f ms (%.0f-%.0f): %.1fx; processor time until then %.0f ms against "
               "%.0f ms; the application's memory then %.0f MB\n",
               app.size(), median(app), *std::min_element(app.begin(), app.end()),
               *std::max_element(app.begin(), app.end()), median(bare),
               *std::min_element(bare.begin(), bare.end()),
               *std::max_element(bare.begin(), bare.end()), ratio, median(appCpu), median(bareCpu),
               median(memory));
}
BENCHMARK(BM_ColdStartToFirstWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
