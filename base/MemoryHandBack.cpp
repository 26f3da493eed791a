/*
 * A request sets a flag and wakes one detached worker, which waits out the delay, trims the heap
 * and counts the run. The mutex is released during the sleep and the trim, so callers are not held
 * up.
 */
#include "base/MemoryHandBack.h"

#include <malloc.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace orv {

namespace {

struct HandBackState {
  std::mutex mutex;
  std::condition_variable owed;
  bool pending = false;
  bool running = false;
  std::atomic<size_t> count{0};
};

HandBackState& state() {
  static auto* shared = new HandBackState; // lives as long as its detached thread
  return *shared;
}

void handBack(HandBackState& s) {
  ::malloc_trim(0);
  ++s.count;
}

void run(HandBackState& s) {
  std::unique_lock lock(s.mutex);
  for (;;) {
    // The flag keeps a request made during a trim, when no one is waiting for the wake-up.
    s.owed.wait(lock, [&] { return s.pending; });
    lock.unlock();
    std::this_thread::sleep_for(MemoryHandBack::delay); // the rest of the burst comes meanwhile
    lock.lock();
    // Cleared before the trim, so a call that comes during it earns another round.
    s.pending = false;
    lock.unlock();
    handBack(s);
    lock.lock();
  }
}

} // namespace

void MemoryHandBack::soon() {
  auto& s = state();
  bool now = false;
  {
    std::lock_guard lock(s.mutex);
    s.pending = true;
    if (!s.running) {
      try {
        std::thread([&s] { run(s); }).detach();
        // Set only once the thread exists, so after a failed start the next call tries again.
        s.running = true;
      } catch (const std::system_error&) {
        s.pending = false;
        now = true;
      }
    }
  }
  if (now)
    handBack(s);
  else
    s.owed.notify_one();
}

void MemoryHandBack::setUpAllocator(int heaps) {
  constexpr int bigBlock = 1024 * 1024;
  ::mallopt(M_MMAP_THRESHOLD, bigBlock);
  ::mallopt(M_TRIM_THRESHOLD, bigBlock);
  if (heaps > 0)
    ::mallopt(M_ARENA_MAX, heaps);
}

size_t MemoryHandBack::count() {
  return state().count;
}

} // namespace orv
