// The application (a child process on the offscreen platform, in a home of its own) under the
// attacks of hostile local peers of the same user:
//
// silentPeers: 1,000 connections to the instance socket that never say anything.
// descriptorLimit: the same while the application may hold only 256 descriptors.
// damagedFiles: the application starts over damaged files (settings a link to /dev/zero, the
// formatting rules a FIFO, the person styles 100 MB, the correction candidates 1 MB of "[",
// the coding vocabulary a folder) and 1,000 silent peers.
//
// Each reports the second start's time until it ended, having shown the first instance (p50 and
// max of five), and the first instance's peak memory. ORV_BENCH_APP names another build of the
// application.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string appPath() {
  const char* other = std::getenv("ORV_BENCH_APP");
  return other && *other ? other : ORV_APP;
}

// Starts the application in `home`; with `descriptors`, under that limit.
pid_t startApp(const fs::path& home, rlim_t descriptors = 0) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (home / "no-bus").string()).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("HOME", home.c_str(), 1);
    for (const char* name : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                             "XDG_RUNTIME_DIR"})
      ::setenv(name, (home / name).c_str(), 1);
    if (descriptors) {
      rlimit limit{descriptors, descriptors};
      ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    std::string app = appPath();
    char* argv[] = {app.data(), nullptr};
    ::execv(app.c_str(), argv);
    ::_exit(127);
  }
  return pid;
}

fs::path socketOf(const fs::path& home) {
  return home / "XDG_RUNTIME_DIR" / "orvindle-instance";
}

int connectTo(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

long memoryKb(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0)
      return std::atol(line.c_str() + std::strlen(field) + 1);
  return -1;
}

bool waitForSocket(const fs::path& home, pid_t app, std::chrono::seconds limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (int fd = connectTo(socketOf(home)); fd >= 0) {
      ::close(fd);
      return true;
    }
    if (::waitpid(app, nullptr, WNOHANG) == app)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// A second start's time until it ended having handed off (exit status 0), in ms; -1 otherwise.
double secondStartMs(const fs::path& home) {
  const auto start = Clock::now();
  pid_t again = startApp(home);
  int status = -1;
  const auto end = start + std::chrono::seconds(30);
  while (::waitpid(again, &status, WNOHANG) != again) {
    if (Clock::now() > end) {
      ::kill(again, SIGKILL);
      ::waitpid(again, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

void damage(const fs::path& home) {
  auto config = home / "XDG_CONFIG_HOME" / "Orvindle";
  auto store = home / "XDG_DATA_HOME" / "OrvindleMac";
  auto data = home / "XDG_DATA_HOME" / "Orvindle";
  for (const auto& f : {config, store, data})
    fs::create_directories(f);
  fs::create_symlink("/dev/zero", config / "settings.json");
  ::mkfifo((store / "formatting-rules.json").c_str(), 0600);
  std::ofstream(data / "people-styles.json") << std::string(1 << 20, '[');
  ::truncate((data / "people-styles.json").c_str(), 100 << 20);
  std::ofstream(store / "correction_candidates.json") << std::string(1 << 20, '[');
  fs::create_directory(data / "coding-vocabulary.json");
}

void runAttack(benchmark::State& state, rlim_t descriptors, bool damaged) {
  char pattern[] = "/tmp/orv-peers-XXXXXX";
  if (!::mkdtemp(pattern)) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  const fs::path home = pattern;
  fs::create_directories(home / "XDG_RUNTIME_DIR");
  ::chmod((home / "XDG_RUNTIME_DIR").c_str(), 0700);
  if (damaged)
    damage(home);
  const auto started = Clock::now();
  pid_t app = startApp(home, descriptors);
  if (!waitForSocket(home, app, std::chrono::seconds(60))) {
    state.SkipWithError("the application did not start");
    ::kill(app, SIGKILL);
    ::waitpid(app, nullptr, 0);
    fs::remove_all(home);
    return;
  }
  const double startMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  std::vector<double> times;
  for (auto _ : state) {
    for (int round = 0; round < 5; ++round) {
      std::vector<int> silent;
      for (int i = 0; i < 1000; ++i)
        if (int fd = connectTo(socketOf(home)); fd >= 0)
          silent.push_back(fd);
      times.push_back(secondStartMs(home));
      for (int fd : silent)
        ::close(fd);
    }
  }
  const bool alive = ::waitpid(app, nullptr, WNOHANG) == 0;
  const long peakKb = memoryKb(app, "VmHWM:");
  ::kill(app, SIGTERM);
  ::waitpid(app, nullptr, 0);
  fs::remove_all(home);
  std::sort(times.begin(), times.end());
  const bool allHandedOff = times.front() >= 0;
  state.counters["second_start_p50_ms"] = times[times.size() / 2];
  state.counters["second_start_max_ms"] = times.back();
  state.counters["peak_MB"] = double(peakKb) / 1024;
  state.counters["start_ms"] = startMs;
  std::fprintf(stderr,
               "  start %.0f ms; second start p50 %.0f ms, max %.0f ms (%s); peak %.1f MB; "
               "first instance %s\n",
               startMs, times[times.size() / 2], times.back(),
               allHandedOff ? "all handed off" : "one did not hand off", double(peakKb) / 1024,
               alive ? "still runs" : "ended");
  if (!allHandedOff || !alive)
    state.SkipWithError("a second start was not answered, or the first instance ended");
}

void silentPeers(benchmark::State& state) {
  runAttack(state, 0, false);
}
void descriptorLimit(benchmark::State& state) {
  runAttack(state, 256, false);
}
void damagedFiles(benchmark::State& state) {
  runAttack(state, 0, true);
}

BENCHMARK(silentPeers)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(descriptorLimit)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(damagedFiles)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
