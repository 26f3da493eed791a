#pragma once

#include <chrono>

namespace orv {

// Hands the heap's free memory back to the system a moment after big work ends. The allocator
// keeps what a big body or tree freed for reuse, in every thread's arena, so a burst of big
// requests would leave the process at its peak for good. `soon` coalesces the calls of a burst:
// one hand-back `delay` after the first, then again while calls keep coming, at most one per
// `delay`. It runs on a thread of its own, started on first use; when no thread can be made
// it hands back at once instead.
class MemoryHandBack {
public:
  static constexpr std::chrono::milliseconds delay{200};
  // For a process that reads outside input, at its start: blocks of 1 MB and more get pages of
  // their own, unmapped when freed, and free memory over 1 MB at the top of any heap is
  // returned at once (the allocator would otherwise raise both thresholds as big blocks come
  // and go, and keep up to 64 MB a heap); with `heaps`, all threads share that many heaps.
  static void setUpAllocator(int heaps = 0);
  static void soon();
  // How many hand-backs have run so far.
  static size_t count();
};

} // namespace orv
