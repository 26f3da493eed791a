// A key press from the compositor's binding to the running instance: the hand-over over the
// instance socket (a connection, the line, the answer) and the whole command as sway runs it
// (`orvindle --key press dictation`: the program's start included). The listener stands in for
// the instance's gate: it reads the line, parses it and answers, as the gate does before it
// posts the press to the key monitor. The gestures' own times are a 0.12 s hold and a 0.4 s
// double tap; what matters to them is how much one hand-over differs from the next.
#include "platform/hotkeys/KeyChordCommand.h"

#include <benchmark/benchmark.h>

#include <atomic>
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

void BM_KeyHandOverToTheInstance(benchmark::State& state) {
  HandOverScene& scene = handOverScene();
  for (auto _ : state) {
    const KeyChordRequest request{KeyChordRequest::Action::press, KeyChord::dictation,
                                  KeyChordCommand::monotonicNow()};
    if (KeyChordCommand::handOver(request, scene.socket))
      state.SkipWithError("the instance did not take the press");
  }
}
BENCHMARK(BM_KeyHandOverToTheInstance)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_KeyCommandAsSwayRunsIt(benchmark::State& state) {
  handOverScene();
  char program[] = ORV_ORVINDLE;
  char key[] = "--key", press[] = "press", dictation[] = "dictation";
  char* argv[] = {program, key, press, dictation, nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    if (::posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0 ||
        ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      state.SkipWithError("orvindle --key did not hand the press over");
  }
}
BENCHMARK(BM_KeyCommandAsSwayRunsIt)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
