#include "base/MainExecutor.h"
#include "base/ManualClock.h"
#include "base/ParkedExecutor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace orv {
namespace {

using namespace std::chrono_literals;

// Holds each post until released, as a post into a busy event loop may take a moment.
class HeldExecutor final : public Executor {
public:
  void post(Task) override {
    std::unique_lock lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
    leaving = true;
  }
  Cancellable postAfter(Duration, Task task) override {
    post(std::move(task));
    return {};
  }
  void waitUntilEntered() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return entered_; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  std::atomic<bool> leaving{false};

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false, released_ = false;
};

// The application uninstalls its executor and then destroys it: a worker still handing work to
// it must be done with it by then.
TEST(MainExecutor, ReplacingTheExecutorWaitsForAPostStillHandedToIt) {
  HeldExecutor held;
  MainExecutor::install(&held);
  std::thread worker([] { MainExecutor::shared().post([] {}); });
  held.waitUntilEntered();
  std::atomic<bool> replaced{false}, sawThePostLeave{false};
  std::thread teardown([&] {
    MainExecutor::install(nullptr);
    sawThePostLeave = held.leaving.load();
    replaced = true;
  });
  // Without the wait the teardown is through at once, while the post is still inside.
  for (int i = 0; i < 40 && !replaced; ++i)
    std::this_thread::sleep_for(5ms);
  held.release();
  worker.join();
  teardown.join();
  EXPECT_TRUE(sawThePostLeave);
}

TEST(MainExecutor, WithoutAnInstalledExecutorTheChosenDefaultTakesTheWork) {
  ManualClock clock;
  MainExecutor::setDefault(&clock);
  int ran = 0;
  MainExecutor::shared().post([&] { ++ran; });
  EXPECT_EQ(ran, 0);
  clock.runPending();
  EXPECT_EQ(ran, 1);
  // Parked work never runs, and what it holds is never freed (it may be a window).
  ParkedExecutor parked;
  MainExecutor::setDefault(&parked);
  auto held = std::make_shared<int>(0);
  MainExecutor::shared().post([held, &ran] { ++ran; });
  MainExecutor::shared().postAfter(0s, [held, &ran] { ++ran; });
  MainExecutor::setDefault(nullptr);
  clock.runPending();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(held.use_count(), 3);
}

} // namespace
} // namespace orv
