#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orv {

// How long each meeting speaker has talked: the length of the union of their turns, where a
// pause of 250 ms or less counts as talking. Spans may overlap, repeat or come out of order;
// covered time is kept as sorted disjoint intervals so it is never counted twice.
class MeetingTalkTimeAccumulator {
public:
  static constexpr int64_t bridgeMs = 250;
  static constexpr int64_t longestSpanMs = 600'000;

  // Adds [startMs, endMs); empty, reversed and over-long spans are dropped.
  void add(const std::string& speakerID, int64_t startMs, int64_t endMs);
  double talkSeconds(const std::string& speakerID) const;

  bool operator==(const MeetingTalkTimeAccumulator&) const = default;

private:
  struct Interval {
    int64_t start = 0;
    int64_t end = 0;
    bool operator==(const Interval&) const = default;
  };
  struct SpeakerData {
    std::vector<Interval> intervals;
    int64_t totalMs = 0;
    bool operator==(const SpeakerData&) const = default;
  };
  static void merge(SpeakerData& data, int64_t start, int64_t end);

  std::map<std::string, SpeakerData> speakers_;
};

} // namespace orv
