// A key press from the compositor's binding to the running instance: the hand-over over the
// instance socket (a connection, the line, the instance's answer) and the whole command as sway
// runs it (`orvindle --key press dictation`: the program's start included). The gestures' own
// times are a 0.12 s hold and a 0.4 s double tap; what matters to them is how much one hand-over
// differs from the next.
#include "app/shell/KeyChordCommand.h"
#include "app/shell/views/SingleInstanceGate.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

using namespace orv;
namespace fs = std::filesystem;

// A private runtime folder and a running instance's gate on a thread of its own.
struct HandOverScene {
  fs::path root;
  std::thread thread;
  std::atomic<int> received{0};
  QEventLoop* loop = nullptr;

  HandOverScene() {
    char pattern[] = "/tmp/orv-bench-keys.XXXXXX";
    root = ::mkdtemp(pattern);
    ::chmod(root.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    ::setenv("WAYLAND_DISPLAY", "wayland-bench", 1);
    std::promise<void> ready;
    thread = std::thread([this, &ready] {
      QEventLoop eventLoop;
      SingleInstanceGate gate(SingleInstanceGate::defaultSocketPath());
      gate.onKeyChord = [this](const KeyChordRequest&) {
        ++received;
        return KeyChordRequest::handedAnswer;
      };
      gate.claim();
      loop = &eventLoop;
      ready.set_value();
      eventLoop.exec();
    });
    ready.get_future().wait();
  }
  ~HandOverScene() {
    QMetaObject::invokeMethod(loop, [this] { loop->quit(); });
    thread.join();
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

std::unique_ptr<HandOverScene>& sceneStorage() {
  static std::unique_ptr<HandOverScene> scene;
  return scene;
}

HandOverScene& handOverScene() {
  if (!sceneStorage())
    sceneStorage() = std::make_unique<HandOverScene>();
  return *sceneStorage();
}

void BM_KeyHandOverToTheInstance(benchmark::State& state) {
  HandOverScene& scene = handOverScene();
  const fs::path socket = SingleInstanceGate::defaultSocketPath();
  for (auto _ : state) {
    const KeyChordRequest request{KeyChordRequest::Action::press, KeyChord::dictation,
                                  KeyChordCommand::monotonicNow()};
    if (KeyChordCommand::handOver(request, socket))
      state.SkipWithError("the instance did not take the press");
  }
  benchmark::DoNotOptimize(scene.received.load());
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

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sceneStorage().reset(); // while the application's objects are there
  return 0;
}
