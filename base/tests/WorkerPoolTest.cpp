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
