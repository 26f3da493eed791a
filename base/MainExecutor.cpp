#include "base/MainExecutor.h"
#include "base/MainThread.h"

#include "base/SerialQueue.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace orv {
namespace {

std::atomic<Executor*> installed{nullptr};
std::mutex installedThreadMutex;
std::thread::id installedThread;

SerialQueue& fallback() {
  static SerialQueue queue("main");
  return queue;
}

class Forwarder final : public Executor {
public:
  void post(Task task) override { target().post(std::move(task)); }
  Cancellable postAfter(Duration delay, Task task) override {
    return target().postAfter(delay, std::move(task));
  }

private:
  static Executor& target() {
    Executor* e = installed.load();
    return e ? *e : fallback();
  }
};

} // namespace

Executor& MainExecutor::shared() {
  static Forwarder forwarder;
  return forwarder;
}

void MainExecutor::install(Executor* executor) {
  std::lock_guard lock(installedThreadMutex);
  installedThread = executor ? std::this_thread::get_id() : std::thread::id();
  installed.store(executor);
}

bool isMainExecutorThread() {
  if (!installed.load())
    return fallback().isCurrent();
  std::lock_guard lock(installedThreadMutex);
  return installedThread == std::this_thread::get_id();
}

} // namespace orv
