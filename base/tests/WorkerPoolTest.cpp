#include "base/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

using namespace orv;

TEST(WorkerPool, RunsTasksConcurrentlyAndDelayedOnesLater) {
  WorkerPool pool(2);
  // Two tasks that each wait for the other can only finish when they run at once.
  std::promise<void> a, b;
  auto fa = a.get_future().share();
  auto fb = b.get_future().share();
  std::atomic<int> done{0};
  pool.post([&] {
    a.set_value();
    fb.wait();
    ++done;
  });
  pool.post([&] {
    b.set_value();
    fa.wait();
    ++done;
  });
  std::promise<void> later;
  auto cancelled = pool.postAfter(seconds(0.01), [] { FAIL() << "cancelled task ran"; });
  cancelled.cancel();
  pool.postAfter(seconds(0.02), [&] { later.set_value(); });
  EXPECT_EQ(later.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
  while (done.load() < 2)
    std::this_thread::yield();
}

// A pool whose last holder is one of its own tasks goes on that worker: the worker leaves the
// pool's queue with nothing of it freed under it, and the other workers are joined.
TEST(WorkerPool, APoolLetGoByItsOwnTaskEndsCleanly) {
  for (int round = 0; round < 20; ++round) {
    auto pool = std::make_shared<WorkerPool>(3);
    std::promise<void> gone;
    auto done = gone.get_future();
    struct Last {
      std::shared_ptr<WorkerPool> pool;
      std::promise<void>* gone = nullptr;
      ~Last() {
        pool.reset();
        gone->set_value();
      }
    };
    auto last = std::make_shared<Last>();
    last->pool = std::move(pool);
    last->gone = &gone;
    auto* raw = last->pool.get();
    raw->post([last = std::move(last)] {});
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  }
}
