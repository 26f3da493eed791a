#include "base/OwnerToken.h"
#include "base/ManualClock.h"
#include "base/ScopedCancellable.h"
#include "base/SerialQueue.h"
#include "base/WorkerPool.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

using namespace orv;

namespace {

// An owner that hands callbacks to others, as the application's services do.
struct Recorder {
  std::vector<std::string> seen;
  std::function<void()> onTeardown; // a member whose teardown calls back, as observers do
  ScopedCancellable timer;
  OwnerToken<Recorder> life{this};
  ~Recorder() {
    life.end();
    if (onTeardown)
      onTeardown();
  }
};

} // namespace

// Every form does nothing once the owner is gone, however the callback reached the executor.
TEST(OwnerToken, NoFormReachesAnOwnerGoneBeforeItsTaskRuns) {
  ManualClock clock;
  std::vector<std::string> ran;
  std::function<void(std::string)> later;
  std::function<void(std::string)> relayed;
  {
    Recorder owner;
    auto record = [&ran](Recorder&, std::string s) { ran.push_back(s); };
    owner.life.post(clock, [record](Recorder& r) mutable { record(r, "post"); });
    owner.life.postAfter(clock, seconds(1), [record](Recorder& r) mutable { record(r, "after"); });
    later = owner.life.bind(record);
    relayed = owner.life.bindOn(clock, record);
    relayed("relayed before");
  }
  later("bound");
  relayed("relayed after");
  clock.runPending();
  clock.advanceSeconds(2);
  EXPECT_EQ(ran, std::vector<std::string>{});
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST(OwnerToken, RunsPostedWorkWhileTheOwnerLives) {
  ManualClock clock;
  Recorder owner;
  owner.life.post(clock, [](Recorder& r) { r.seen.push_back("post"); });
  owner.life.postAfter(clock, seconds(1), [](Recorder& r) { r.seen.push_back("after"); });
  owner.life.bindOn(clock, [](Recorder& r, const std::string& s) { r.seen.push_back(s); })(
      std::string("relayed"));
  clock.runPending();
  EXPECT_EQ(owner.seen, (std::vector<std::string>{"post", "relayed"}));
  clock.advanceSeconds(1);
  EXPECT_EQ(owner.seen, (std::vector<std::string>{"post", "relayed", "after"}));
}

// A reply whose addressee is gone still answers: a value, or the waiting caller's own action.
TEST(OwnerToken, AnswersTheValueOrRunsTheFallbackOnceTheOwnerIsGone) {
  std::function<int(int)> doubled;
  std::function<void(int)> reply;
  std::vector<int> fallback;
  {
    Recorder owner;
    doubled = owner.life.bindOr(-1, [](Recorder&, int n) { return 2 * n; });
    reply = owner.life.bindOrElse([](Recorder& r, int n) { r.seen.push_back(std::to_string(n)); },
                                  [&fallback](int n) { fallback.push_back(n); });
    EXPECT_EQ(doubled(4), 8);
    reply(1);
    EXPECT_EQ(owner.seen, std::vector<std::string>{"1"});
    EXPECT_TRUE(fallback.empty());
  }
  EXPECT_EQ(doubled(4), -1);
  reply(2);
  EXPECT_EQ(fallback, std::vector<int>{2});
}

// Qt's connect asks a functor how many of a signal's arguments it takes: a bound callable takes
// only what its body does.
TEST(OwnerToken, ABoundCallableTakesOnlyWhatItsBodyTakes) {
  Recorder owner;
  auto none = owner.life.bind([](Recorder& r) { r.seen.push_back("none"); });
  auto text = owner.life.bind([](Recorder& r, const std::string& s) { r.seen.push_back(s); });
  static_assert(std::is_invocable_v<decltype(none)&>);
  static_assert(!std::is_invocable_v<decltype(none)&, int>);
  static_assert(std::is_invocable_v<decltype(text)&, std::string>);
  static_assert(!std::is_invocable_v<decltype(text)&>);
  none();
  text(std::string("text"));
  EXPECT_EQ(owner.seen, (std::vector<std::string>{"none", "text"}));
}

// `end()` at the top of the destructor: a member's teardown that calls back finds no owner.
TEST(OwnerToken, EndedTokenKeepsTeardownCallbacksAway) {
  bool reached = false;
  {
    Recorder owner;
    owner.onTeardown = owner.life.bind([&reached](Recorder&) { reached = true; });
  }
  EXPECT_FALSE(reached);
}

// An owner held by a shared_ptr is kept alive for as long as the body runs, on any thread,
// even when the body lets go of the last other hold on it.
TEST(WeakOwner, HoldsASharedOwnerWhileTheBodyRuns) {
  WorkerPool pool(2);
  auto owner = std::make_shared<std::string>("kept");
  std::promise<bool> heldDuringRun;
  WeakOwner<std::string>(std::weak_ptr<std::string>(owner))
      .post(pool, [&owner, &heldDuringRun](std::string& text) {
        std::weak_ptr<std::string> watch = owner;
        owner.reset();
        heldDuringRun.set_value(!watch.expired() && text == "kept");
      });
  EXPECT_TRUE(heldDuringRun.get_future().get());

  auto gone = std::make_shared<std::string>("gone");
  auto weak = WeakOwner<std::string>(std::weak_ptr<std::string>(gone));
  gone.reset();
  EXPECT_FALSE(weak.alive());
  EXPECT_EQ(weak.bindOr(std::string("none"), [](std::string& s) { return s; })(), "none");
  EXPECT_FALSE(WeakOwner<std::string>().alive());
}

// A callback from another thread hops to the owner's executor, where the owner is checked.
TEST(OwnerToken, BindOnCopiesTheArgumentsAcrossThreads) {
  ManualClock clock;
  Recorder owner;
  auto relay = owner.life.bindOn(clock, [](Recorder& r, std::string s) { r.seen.push_back(s); });
  std::thread caller([&relay] {
    std::string local = "from a worker";
    relay(local);
  });
  caller.join();
  EXPECT_TRUE(owner.seen.empty());
  clock.runPending();
  EXPECT_EQ(owner.seen, std::vector<std::string>{"from a worker"});
}

// A token's owner may go at any moment seen from another thread: where assertions are built
// in, a callback that reaches it on another thread than its first one stops there, and a hop
// through bindOn reaches it on the owner's thread only.
TEST(OwnerTokenDeathTest, AnOwnerReachedOnAnotherThreadIsStopped) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  Recorder owner;
  auto bound = owner.life.bind([](Recorder& r) { r.seen.push_back("bound"); });
  bound();
  EXPECT_DEBUG_DEATH(std::thread(bound).join(), "another thread than its own");
  ManualClock clock;
  auto relayed = owner.life.bindOn(clock, [](Recorder& r) { r.seen.push_back("relayed"); });
  std::thread(relayed).join();
  clock.runPending();
  EXPECT_EQ(owner.seen, (std::vector<std::string>{"bound", "relayed"}));
}

TEST(ScopedCancellable, CancelsWhenItsHolderGoesOrAnotherTakesItsPlace) {
  ManualClock clock;
  std::vector<int> ran;
  {
    Recorder owner;
    owner.timer = clock.postAfter(seconds(1), [&ran] { ran.push_back(1); });
  } // the holder goes: its timer with it
  ScopedCancellable slot = clock.postAfter(seconds(1), [&ran] { ran.push_back(2); });
  slot = clock.postAfter(seconds(1), [&ran] { ran.push_back(3); }); // replaces, cancelling 2
  ScopedCancellable moved = std::move(slot);                        // moving cancels nothing
  EXPECT_FALSE(slot);
  EXPECT_TRUE(moved);
  ScopedCancellable cancelled = clock.postAfter(seconds(1), [&ran] { ran.push_back(4); });
  cancelled.cancel();
  EXPECT_FALSE(cancelled);
  clock.advanceSeconds(2);
  EXPECT_EQ(ran, std::vector<int>{3});
}

// What a finished task holds is let go of before the queue's lock is taken again: a capture
// whose teardown posts to the same queue must not find it held.
TEST(TaskThreads, ATasksCapturesMayPostToTheirQueueAsTheyGo) {
  SerialQueue queue("captures");
  std::promise<void> posted;
  struct PostsOnTeardown {
    SerialQueue* queue;
    std::promise<void>* posted;
    PostsOnTeardown(SerialQueue* q, std::promise<void>* p) : queue(q), posted(p) {}
    ~PostsOnTeardown() {
      if (queue)
        queue->post([p = posted] { p->set_value(); });
    }
  };
  auto capture = std::make_shared<PostsOnTeardown>(&queue, &posted);
  queue.post([capture = std::move(capture)] {});
  EXPECT_EQ(posted.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
}
