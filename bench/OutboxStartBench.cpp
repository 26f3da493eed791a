// The application's start over an outbox an earlier run left: 3 waiting take notes beside none
// and beside 2,000 the backend refused for good (set aside). The real program (offscreen, a
// home of its own, signed in against a real orvindle-server) is started; reported: the time
// from its start until the backend holds the 3 notes, the time a second start (a request to
// show the window, sent as soon as the first instance listens) takes to be answered, and the
// application's peak memory until 3 s after the notes arrived. ORV_BENCH_APP names another
// build of the application; with ORV_BENCH_APP_OUTPUT set, its output is the bench's own.
#include "app/backend/BackendAddress.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/testing/OnboardedSignUp.h"
#include "app/dictation/panel/TakeNoteWaitReason.h"
#include "app/notes/NotesCacheManager.h"
#include "app/notes/SecretStoreCacheKey.h"
#include "bench/BenchOnce.h"
#include "platform/keychain/FileSecretStore.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/SqliteShell.h"
#include "server/tests/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace orv;
using Clock = std::chrono::steady_clock;

constexpr const char* apiPath = "/functions/v1/orvindle-api";
constexpr int validNotes = 3;

std::string appPath() {
  const char* other = std::getenv("ORV_BENCH_APP");
  return other && *other ? other : ORV_APP;
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The application in `home`, offscreen, with no session bus (its secrets in files).
pid_t startApp(const fs::path& home, const std::string& backend) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (!std::getenv("ORV_BENCH_APP_OUTPUT")) {
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
    }
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("PULSE_SERVER");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (home / "no-bus").string()).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("ORVINDLE_BACKEND_URL", backend.c_str(), 1);
    for (const char* name : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                             "XDG_RUNTIME_DIR"})
      ::setenv(name, (home / name).c_str(), 1);
    std::string app = appPath();
    char* argv[] = {app.data(), nullptr};
    ::execv(app.c_str(), argv);
    ::_exit(127);
  }
  return pid;
}

bool listens(const fs::path& home) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (home / "XDG_RUNTIME_DIR" / "orvindle-instance").string();
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool ok =
      fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0)
    ::close(fd);
  return ok;
}

double peakMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0)
      return std::stod(line.substr(6)) / 1024;
  return -1;
}

// The number the shell printed, or -1.
long number(const std::string& printed) {
  char* end = nullptr;
  const long n = std::strtol(printed.c_str(), &end, 10);
  return end == printed.c_str() ? -1 : n;
}

// A returning user's home: settings that download no model, the session token and the outbox
// of `userId` on `server`, sealed with the notes cache's key as the application keeps it.
bool writeHome(const fs::path& home, const std::string& server, int64_t userId,
               const std::string& token, int aside) {
  const fs::path config = home / "XDG_CONFIG_HOME", data = home / "XDG_DATA_HOME";
  fs::create_directories(config / "Orvindle");
  fs::create_directories(home / "XDG_RUNTIME_DIR");
  fs::permissions(home / "XDG_RUNTIME_DIR", fs::perms::owner_all);
  std::ofstream(config / "Orvindle" / "settings.json")
      << R"({"whisperModelDownloadAddress": "http://127.0.0.1:9"})";
  FileSecretStore files(data / "OrvindleMac" / "Keychain");
  KeychainManager keychain(files, "com.orvindle.mac");
  keychain.save(token, KeychainManager::tokenKey);
  SecretStoreCacheKey key(files, NotesCacheManager::keychainService(),
                          NotesCacheManager::keychainAccount);
  NotesCacheManager cache(data / "OrvindleMac", key);
  const fs::path box = cache.outboxFolderURL(server, userId);
  const auto refused = TakeNoteWaitReason{NetworkError::apiError("too large"), std::nullopt, {}};
  // The valid notes among the set-aside ones: the first, one in the middle and the last.
  const int all = aside + validNotes;
  for (int i = 0, valid = 0; i < all; ++i) {
    const bool waits = i == 0 || i == all / 2 || i == all - 1;
    const std::string said =
        waits ? "waiting take " + std::to_string(valid++) : "refused take " + std::to_string(i);
    nlohmann::json note = {
        {"key", "start-" + std::to_string(i)},
        {"request",
         nlohmann::json{{"transcript", said}, {"title", said}, {"platform", "linux"}}.dump()},
        {"server", server},
        {"user", userId}};
    if (!waits) {
      note["refused"] = true;
      note["reason"] = refused.toJson();
    }
    char name[32];
    std::snprintf(name, sizeof name, "%016d", i + 1);
    if (!cache.writeSealed(box / (std::string(name) + ".enc"), note.dump()) ||
        !cache.writeSealed(box / (std::string(name) + ".audio.enc"), "AUDIO"))
      return false;
  }
  return true;
}

void BM_StartOverAnOutbox(benchmark::State& state) {
  const int aside = int(state.range(0));
  test::TempFolder folder;
  const fs::path db = folder.path() / "db.sqlite3";
  test::ServerProcess server(
      {"--port", "0", "--db", db.string(), "--argon2-ops", "1", "--argon2-mem", "8192"},
      folder.path());
  const auto port = server.waitForPort();
  const std::string token = port ? orv::testing::onboardedSignUp(*port, apiPath) : "";
  if (token.empty())
    return state.SkipWithError("no account on the backend");
  const long userId = number(test::sqliteShell(db, "SELECT id FROM users"));
  const std::string url = "http://127.0.0.1:" + std::to_string(*port) + apiPath;
  auto sent = [&] { return number(test::sqliteShell(db, "SELECT count(*) FROM notes")); };

  double sentMs = -1, showMs = -1, peak = -1;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path home = folder.path() / "home";
    fs::remove_all(home);
    test::sqliteShell(db, "DELETE FROM notes");
    if (!writeHome(home, BackendAddress::canonical(url), userId, token, aside))
      return state.SkipWithError("the outbox could not be written");
    state.ResumeTiming();
    const auto started = Clock::now();
    const pid_t app = startApp(home, url);
    pid_t show = -1;
    Clock::time_point showStarted;
    sentMs = showMs = -1;
    while (msSince(started) < 120'000 && (sentMs < 0 || showMs < 0)) {
      if (show < 0 && listens(home)) {
        showStarted = Clock::now();
        show = startApp(home, url);
      }
      int status = 0;
      if (show > 0 && showMs < 0 && ::waitpid(show, &status, WNOHANG) == show)
        showMs = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? msSince(showStarted) : 1e9;
      if (sentMs < 0 && sent() >= validNotes)
        sentMs = msSince(started);
      if (::waitpid(app, nullptr, WNOHANG) == app)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::seconds(3)); // the rest of the outbox is listed
    peak = peakMb(app);
    const bool alive = ::waitpid(app, nullptr, WNOHANG) == 0;
    for (pid_t p : {show, app})
      if (p > 0) {
        ::kill(p, SIGTERM);
        ::waitpid(p, nullptr, 0);
      }
    state.ResumeTiming();
    if (!alive || sentMs < 0 || showMs < 0 || showMs >= 1e9)
      return state.SkipWithError("the application ended, sent too few notes or did not answer");
  }
  state.counters["set_aside"] = aside;
  state.counters["sent_ms"] = sentMs;
  state.counters["show_ms"] = showMs;
  state.counters["peak_MB"] = peak;
  std::fprintf(stderr,
               "  %d set aside: the %d waiting notes on the backend after %.0f ms; the show "
               "request answered in %.0f ms; peak %.1f MB\n",
               aside, validNotes, sentMs, showMs, peak);
}
BENCHMARK(BM_StartOverAnOutbox)
    ->Arg(0)
    ->Arg(orv::bench::sized(2000, 200))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
