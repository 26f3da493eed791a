#include "base/MainExecutor.h"

#include "base/SerialQueue.h"

#include <atomic>

namespace orv {
namespace {

std::atomic<Executor*> installed{nullptr};

Executor& fallback() {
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

void MainExecutor::install(Executor* executor) { installed.store(executor); }

} // namespace orv
