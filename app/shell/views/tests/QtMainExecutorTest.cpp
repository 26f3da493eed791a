#include "app/shell/views/QtMainExecutor.h"
#include "app/testkit/XvfbSession.h"
#include "base/WeakOwner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace orv {
namespace {

TEST(QtMainExecutorTest, ADelayAlreadyPastRunsAtOnce) {
  testing::XvfbSession::ensure();
  QtMainExecutor main(qApp);
  std::vector<int> ran;
  main.postAfter(std::chrono::milliseconds(-5), [&] { ran.push_back(1); });
  main.postAfter(std::chrono::milliseconds(0), [&] { ran.push_back(2); });
  EXPECT_TRUE(testing::XvfbSession::waitFor([&] { return ran.size() == 2; }, 1000));
  EXPECT_EQ(main.pendingCount(), 0u);
}

// The application's end: what waits for its turn (posted, delayed, delayed and cancelled, posted
// from a worker) is freed at the drop and never runs, even once the loop turns again; what
// freeing it posts goes too; later work runs as before.
TEST(QtMainExecutorTest, DroppedWorkNeverRunsAndWhatItHeldIsFreedAtTheDrop) {
  testing::XvfbSession::ensure();
  QtMainExecutor main(qApp);
  int ran = 0;
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  main.post([&ran, held] { ++ran; });
  main.postAfter(std::chrono::milliseconds(20), [&ran, held] { ++ran; });
  main.postAfter(std::chrono::milliseconds(20), [&ran, held] { ++ran; }).cancel();
  std::thread([&] { main.post([&ran, held] { ++ran; }); }).join();
  // Freed while dropped, this one posts again as it goes.
  std::shared_ptr<int> freed(new int(0), [&main, &ran, held](int* p) {
    delete p;
    main.postAfter(std::chrono::milliseconds(0), [&ran, held] { ++ran; });
  });
  main.postAfter(std::chrono::milliseconds(20), [&ran, freed] { ++ran; });
  freed.reset();
  held.reset();
  EXPECT_EQ(main.pendingCount(), 5u);

  main.dropPending();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(main.pendingCount(), 0u);
  testing::XvfbSession::waitFor([] { return false; }, 100);
  EXPECT_EQ(ran, 0);

  main.post([&ran] { ran += 10; });
  main.postAfter(std::chrono::milliseconds(5), [&ran] { ran += 100; });
  EXPECT_TRUE(testing::XvfbSession::waitFor([&] { return ran == 110; }, 1000)) << ran;
}

// A ticket tied to its owner: once the owner is gone it does nothing; while it runs, the owner
// stays alive even when the ticket itself lets go of the last other hold on it.
TEST(QtMainExecutorTest, ATicketRunsOnlyWhileItsOwnerIsAlive) {
  testing::XvfbSession::ensure();
  QtMainExecutor main(qApp);
  auto gone = std::make_shared<int>(1);
  auto kept = std::make_shared<int>(2);
  std::vector<int> ran;
  bool heldDuringRun = false;
  WeakOwner<int>(std::weak_ptr<int>(gone)).post(main, [&ran](int& v) { ran.push_back(v); });
  WeakOwner<int>(std::weak_ptr<int>(kept)).post(main, [&](int&) {
    std::weak_ptr<int> watch = kept;
    kept.reset();
    heldDuringRun = !watch.expired();
    ran.push_back(2);
  });
  gone.reset();
  EXPECT_TRUE(testing::XvfbSession::waitFor([&] { return main.pendingCount() == 0; }, 1000));
  EXPECT_EQ(ran, std::vector<int>{2});
  EXPECT_TRUE(heldDuringRun);
}

// An executor that goes frees what it still holds then; its events and timers find nothing.
TEST(QtMainExecutorTest, AnExecutorThatGoesFreesItsPendingWork) {
  testing::XvfbSession::ensure();
  int ran = 0;
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  {
    QtMainExecutor main(qApp);
    main.post([&ran, held] { ++ran; });
    main.postAfter(std::chrono::milliseconds(5), [&ran, held] { ++ran; });
    held.reset();
  }
  EXPECT_TRUE(watch.expired());
  testing::XvfbSession::waitFor([] { return false; }, 100);
  EXPECT_EQ(ran, 0);
}

} // namespace
} // namespace orv
