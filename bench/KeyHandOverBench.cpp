// A key press from the compositor's binding to the running instance: the hand-over over the
// instance socket (a connection, the line, the answer: the limit of any command), the whole
// command as a binding runs it (`orvindle-key press dictation` and `orvindle --key press
// dictation`: the program's start included), and sway's own binding event heard on its IPC
// socket up to the chord monitor's key event. The listener stands in for the instance's gate:
// it reads the line, parses it and answers, as the gate does before it posts the press to the key
// monitor; a socket of the bench's own stands in for sway's, writing the event as sway does. The
// gestures' own times are a 0.12 s hold and a 0.4 s double tap; what matters to them is how much
// one hand-over differs from the next, so each benchmark reports its 99th percentile ("p99_ms"),
// alone and beside four busy cores (the argument).
#include "base/Executor.h"
#include "platform/hotkeys/ChordKeyMonitor.h"
#include "platform/hotkeys/KeyChordCommand.h"
#include "platform/hotkeys/SwayChordBindings.h"
#include "platform/workspace/testing/FakeSwaySocket.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace orv;
namespace fs = std::filesystem;

// A private runtime folder with the instance socket's name, answered on a thread of its own.
struct HandOverScene {
  fs::path root, socket;
  int listenFd = -1;
  std::atomic<bool> stopping{false};
  std::atomic<int> received{0};
  std::thread thread;

  HandOverScene() {
    char pattern[] = "/tmp/orv-bench-keys.XXXXXX";
    root = ::mkdtemp(pattern);
    ::chmod(root.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    ::setenv("WAYLAND_DISPLAY", "wayland-bench", 1);
    socket = root / "orvindle-instance-wayland-bench"; // SingleInstanceGate::defaultSocketPath
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listenFd, 64);
    thread = std::thread([this] { serve(); });
  }
  ~HandOverScene() {
    stopping = true;
    ::shutdown(listenFd, SHUT_RDWR);
    ::close(listenFd);
    thread.join();
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  void serve() {
    while (!stopping) {
      const int peer = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (peer < 0)
        return;
      std::string line;
      char buffer[64];
      pollfd p{peer, POLLIN, 0};
      while (line.find('\n') == std::string::npos && ::poll(&p, 1, 2000) > 0) {
        const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
        if (n <= 0)
          break;
        line.append(buffer, size_t(n));
      }
      if (KeyChordRequest::fromLine(line)) {
        ++received;
        ::send(peer, KeyChordRequest::handedAnswer.data(), KeyChordRequest::handedAnswer.size(),
               MSG_NOSIGNAL);
      }
      ::close(peer);
    }
  }
};

HandOverScene& handOverScene() {
  static HandOverScene scene;
  return scene;
}

// Threads that keep `count` cores busy while they live.
class BusyCores {
public:
  explicit BusyCores(int count) {
    for (int i = 0; i < count; ++i)
      threads_.emplace_back([this] {
        volatile uint64_t spin = 0;
        while (!stop_.load(std::memory_order_relaxed))
          spin = spin + 1;
      });
  }
  ~BusyCores() {
    stop_ = true;
    for (auto& t : threads_)
      t.join();
  }

private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

// Each iteration's time, for the percentile the gestures care about.
class Latencies {
public:
  void add(int64_t ns) { ns_.push_back(ns); }
  void report(benchmark::State& state) {
    if (ns_.empty())
      return;
    std::sort(ns_.begin(), ns_.end());
    const auto at = [&](double q) { return double(ns_[size_t(q * double(ns_.size() - 1))]) / 1e6; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = at(1.0);
  }

private:
  std::vector<int64_t> ns_;
};

void BM_KeyHandOverToTheInstance(benchmark::State& state) {
  HandOverScene& scene = handOverScene();
  BusyCores busy(int(state.range(0)));
  Latencies latencies;
  for (auto _ : state) {
    const int64_t start = KeyChordCommand::monotonicNow();
    const KeyChordRequest request{KeyChordRequest::Action::press, KeyChord::dictation, start};
    if (KeyChordCommand::handOver(request, scene.socket))
      state.SkipWithError("the instance did not take the press");
    latencies.add(KeyChordCommand::monotonicNow() - start);
  }
  latencies.report(state);
}
BENCHMARK(BM_KeyHandOverToTheInstance)
    ->Arg(0)
    ->Arg(4)
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The program a binding runs, from its start to its exit.
void runCommand(benchmark::State& state, std::vector<std::string> words) {
  handOverScene();
  BusyCores busy(int(state.range(0)));
  Latencies latencies;
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    const int64_t start = KeyChordCommand::monotonicNow();
    pid_t pid = 0;
    int status = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
        ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      state.SkipWithError("the command did not hand the press over");
    latencies.add(KeyChordCommand::monotonicNow() - start);
  }
  latencies.report(state);
}

void BM_OrvindleKeyAsABindingRunsIt(benchmark::State& state) {
  runCommand(state, {ORV_ORVINDLE_KEY, "press", "dictation"});
}
BENCHMARK(BM_OrvindleKeyAsABindingRunsIt)
    ->Arg(0)
    ->Arg(4)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_KeyCommandAsSwayRunsIt(benchmark::State& state) {
  runCommand(state, {ORV_ORVINDLE, "--key", "press", "dictation"});
}
BENCHMARK(BM_KeyCommandAsSwayRunsIt)
    ->Arg(0)
    ->Arg(4)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Runs each task at once on the posting thread and says so: the chord monitor's key events.
class SignallingExecutor final : public Executor {
public:
  void post(Task task) override {
    task();
    std::lock_guard lock(mutex_);
    ++ran_;
    ran.notify_all();
  }
  Cancellable postAfter(Duration, Task task) override {
    post(std::move(task));
    return {};
  }
  bool waitFor(uint64_t count) {
    std::unique_lock lock(mutex_);
    return this->ran.wait_for(lock, std::chrono::seconds(5), [&] { return ran_ >= count; });
  }

private:
  std::mutex mutex_;
  std::condition_variable ran;
  uint64_t ran_ = 0;
};

void BM_SwayBindingEventToTheKeyMonitor(benchmark::State& state) {
  HandOverScene& scene = handOverScene();
  const fs::path socket = scene.root / "sway-ipc.sock";
  fs::remove(socket);
  testing::FakeSwaySocket sway(socket);
  SignallingExecutor main;
  ChordKeyMonitor monitor(main, {});
  monitor.start({});
  SwayChordBindings bindings(monitor, socket.string());
  bindings.start();
  if (!sway.acceptSubscription(std::chrono::seconds(60))) {
    state.SkipWithError("the listener did not subscribe");
    return;
  }
  BusyCores busy(int(state.range(0)));
  Latencies latencies;
  uint64_t events = 0;
  bool down = false;
  for (auto _ : state) {
    down = !down;
    const int64_t start = KeyChordCommand::monotonicNow();
    if (!sway.binding(down ? "nop orvindle press dictation" : "nop orvindle release dictation") ||
        !main.waitFor(++events)) {
      state.SkipWithError("the key monitor did not get the key");
      break;
    }
    latencies.add(KeyChordCommand::monotonicNow() - start);
  }
  latencies.report(state);
  bindings.stop();
  monitor.stop();
}
BENCHMARK(BM_SwayBindingEventToTheKeyMonitor)
    ->Arg(0)
    ->Arg(4)
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
