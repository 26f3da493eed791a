#pragma once

#include <cstdint>
#include <deque>

namespace orv {

// When the desktop's shortcut presses were stamped and when the application heard of them. A
// desktop that runs a command for its shortcut says so some time after the keys went down (tens
// of milliseconds on a busy machine): keys the application presses meanwhile go with the
// shortcut's, and no wait before them could know. Kept for a few seconds, so that what was
// pressed may be checked afterwards. Not thread-safe: one caller at a time.
class ShortcutPressLog {
public:
  static constexpr int64_t keptNs = 5'000'000'000;

  void record(int64_t stampedNs, int64_t heardNs);
  // Whether a press stamped by `untilNs` was heard only at or after `fromNs`: its keys may have
  // been down in between, while the application thought them up.
  bool heardLate(int64_t fromNs, int64_t untilNs) const;

private:
  struct Press {
    int64_t stampedNs;
    int64_t heardNs;
  };
  std::deque<Press> presses_;
};

} // namespace orv
