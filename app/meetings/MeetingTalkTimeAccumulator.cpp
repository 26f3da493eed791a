/*
 * Folds each turn into its speaker's sorted intervals and keeps the total in step, so a read needs
 * no walk over the list. add() filters a span; merge() appends it, inserts it alone or joins it
 * with what it touches. Running sums clamp at the 64-bit limits instead of wrapping.
 */
#include "app/meetings/MeetingTalkTimeAccumulator.h"

#include <algorithm>
#include <limits>

namespace orv {

namespace {

int64_t saturatingAdd(int64_t a, int64_t b) {
  int64_t out;
  if (__builtin_add_overflow(a, b, &out))
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return out;
}

} // namespace

void MeetingTalkTimeAccumulator::add(const std::string& speakerID, int64_t startMs, int64_t endMs) {
  if (startMs >= endMs)
    return;
  int64_t length;
  if (__builtin_sub_overflow(endMs, startMs, &length) || length > longestSpanMs)
    return;
  // Comes after the checks because operator[] creates a missing speaker; a dropped span must leave
  // no entry.
  merge(speakers_[speakerID], startMs, endMs);
}

double MeetingTalkTimeAccumulator::talkSeconds(const std::string& speakerID) const {
  auto it = speakers_.find(speakerID);
  return it == speakers_.end() ? 0.0 : static_cast<double>(it->second.totalMs) / 1000.0;
}

void MeetingTalkTimeAccumulator::merge(SpeakerData& data, int64_t s, int64_t e) {
  auto& list = data.intervals;
  const int64_t length = e - s;
  if (!list.empty() && saturatingAdd(list.back().end, bridgeMs) < s) {
    list.push_back({s, e});
    data.totalMs = saturatingAdd(data.totalMs, length);
    return;
  }
  const int64_t low = saturatingAdd(s, -bridgeMs);
  const int64_t high = saturatingAdd(e, bridgeMs);
  auto i = std::lower_bound(list.begin(), list.end(), low,
                            [](const Interval& v, int64_t x) { return v.end < x; });
  auto j = std::upper_bound(i, list.end(), high,
                            [](int64_t x, const Interval& v) { return x < v.start; });
  if (i == j) {
    list.insert(i, {s, e});
    data.totalMs = saturatingAdd(data.totalMs, length);
    return;
  }
  const int64_t start = std::min(s, i->start);
  const int64_t end = std::max(e, std::prev(j)->end);
  // The span already lies inside one interval, so no time is new.
  if (std::next(i) == j && s >= i->start && end == i->end)
    return;
  int64_t covered = 0;
  for (auto k = i; k != j; ++k)
    covered = saturatingAdd(covered, k->end - k->start);
  // Only new time counts: with [0, 1000) stored, [1200, 2000) gives 0 to 2000 and covered 1000,
  // adding 800 spoken plus the 200 ms pause.
  data.totalMs = saturatingAdd(data.totalMs, (end - start) - covered);
  auto at = list.erase(i, j);
  list.insert(at, {start, end});
}

} // namespace orv
