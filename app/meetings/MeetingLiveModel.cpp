/*
 * Answers lookups over the model's observed lists without changing them, returning copies, so a
 * result does not follow later changes. ID lookups take the first match, canonicalTopic repeats
 * that lookup along merge links, and the active lists filter before sorting. Each sort is stable,
 * so entries with equal times keep their order in the source list.
 */
#include "app/meetings/MeetingLiveModel.h"

#include <algorithm>

namespace orv {

namespace {

// Most links a merge chain may need before the surviving topic counts as unreachable.
constexpr int maxCanonicalLinks = 7;

template <class T> std::optional<T> firstWithID(const std::vector<T>& list, const std::string& id) {
  auto it = std::find_if(list.begin(), list.end(), [&](const T& item) { return item.id == id; });
  return it == list.end() ? std::nullopt : std::optional<T>(*it);
}

// Reads only the last episode in the list, so it relies on episodes being stored in time order.
int64_t lastEpisodeEnd(const MeetingTopic& topic) {
  return topic.episodes.empty() ? 0 : topic.episodes.back().endMs;
}

} // namespace

std::optional<MeetingSpeaker>
MeetingLiveModel::speaker(const std::optional<std::string>& id) const {
  return id ? firstWithID(speakers.get(), *id) : std::nullopt;
}

std::optional<MeetingTranscriptSegment> MeetingLiveModel::segment(const std::string& id) const {
  return firstWithID(segments.get(), id);
}

std::optional<MeetingTopic>
MeetingLiveModel::canonicalTopic(const std::optional<std::string>& id) const {
  if (!id)
    return std::nullopt;
  std::string next = *id;
  // Seven links need eight lookups, hence <=; the bound also ends a chain that loops back on
  // itself.
  for (int links = 0; links <= maxCanonicalLinks; ++links) {
    auto topic = firstWithID(topics.get(), next);
    if (!topic || !topic->canonicalID)
      return topic;
    next = *topic->canonicalID;
  }
  return std::nullopt;
}

std::vector<MeetingTopic> MeetingLiveModel::activeTopics() const {
  std::vector<MeetingTopic> out;
  std::copy_if(topics.get().begin(), topics.get().end(), std::back_inserter(out),
               [](const MeetingTopic& t) { return !t.canonicalID; });
  std::stable_sort(out.begin(), out.end(), [](const MeetingTopic& a, const MeetingTopic& b) {
    return lastEpisodeEnd(a) > lastEpisodeEnd(b);
  });
  return out;
}

std::vector<MeetingInsight> MeetingLiveModel::activeInsights() const {
  std::vector<MeetingInsight> out;
  std::copy_if(insights.get().begin(), insights.get().end(), std::back_inserter(out),
               [](const MeetingInsight& i) { return i.status != MeetingInsightStatus::withdrawn; });
  std::stable_sort(out.begin(), out.end(), [](const MeetingInsight& a, const MeetingInsight& b) {
    return a.createdMs > b.createdMs;
  });
  return out;
}

int64_t MeetingLiveModel::elapsedMs(WallTime date) const {
  if (!startedAt.get())
    return 0;
  // In 128 bits: two far-apart dates may differ by more than the clock's own count holds.
  using Period = WallTime::period;
  const __int128 ticks = static_cast<__int128>(date.time_since_epoch().count()) -
                         startedAt.get()->time_since_epoch().count();
  if (ticks <= 0)
    return 0;
  // Multiplying before dividing keeps sub-second ticks: with nanosecond ticks, 1500000 * 1 * 1000
  // / 1000000000 gives 1, the fraction being cut off.
  const __int128 ms = ticks * Period::num * 1000 / Period::den;
  // Clamped rather than narrowed, as a coarse tick period could give more milliseconds than 64
  // bits hold.
  return ms > INT64_MAX ? INT64_MAX : static_cast<int64_t>(ms);
}

} // namespace orv
