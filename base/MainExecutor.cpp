/*
 * Gives the program one lasting executor that passes each post to the target in force at that
 * moment: the installed executor, else the chosen default, else a serial queue made on first use.
 * Because the target is looked up for each post, callers may keep the reference from shared()
 * across install() and setDefault().
 */
#include "base/MainExecutor.h"
#include "base/MainThread.h"

#include "base/SerialQueue.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <thread>

namespace orv {
namespace {

std::atomic<Executor*> installed{nullptr};
std::atomic<Executor*> chosenDefault{nullptr};
std::mutex installedThreadMutex;
std::thread::id installedThread;
// Held shared while a post is handed to the current executor, exclusively while it is
// replaced: an executor that is uninstalled is no longer in use once install() returns.
std::shared_mutex& handing() {
  static std::shared_mutex mutex;
  return mutex;
}

SerialQueue& fallback() {
  static SerialQueue queue("main");
  return queue;
}

class Forwarder final : public Executor {
public:
  void post(Task task) override {
    std::shared_lock lock(handing());
    target().post(std::move(task));
  }
  Cancellable postAfter(Duration delay, Task task) override {
    std::shared_lock lock(handing());
    return target().postAfter(delay, std::move(task));
  }

private:
  static Executor& target() {
    if (Executor* e = installed.load())
      return *e;
    if (Executor* e = chosenDefault.load())
      return *e;
    return fallback();
  }
};

} // namespace

Executor& MainExecutor::shared() {
  static Forwarder forwarder;
  return forwarder;
}

void MainExecutor::install(Executor* executor) {
  std::unique_lock handingLock(handing());
  std::lock_guard lock(installedThreadMutex);
  // The calling thread is recorded as the main one, so call this on the thread that will run the
  // executor's work.
  installedThread = executor ? std::this_thread::get_id() : std::thread::id();
  installed.store(executor);
}

void MainExecutor::setDefault(Executor* executor) {
  std::unique_lock handingLock(handing());
  chosenDefault.store(executor);
}

bool isMainExecutorThread() {
  // With a default chosen and nothing installed, no thread counts as main, and the fallback queue
  // is not created just to answer.
  if (!installed.load())
    return !chosenDefault.load() && fallback().isCurrent();
  std::lock_guard lock(installedThreadMutex);
  return installedThread == std::this_thread::get_id();
}

} // namespace orv
