/*
 * Applies a batch of topic operations to a copy of the store and moves the copy in at the end, so
 * an exception on the way leaves the original alone. validate() first walks the operations against
 * the starting topics and refuses the batch at the first bad one; an Applier then runs them in
 * order. The Applier indexes segments by ID and tracks which topics hold each segment, by position
 * in the topic list. Its finish() must come last, since it reorders the topics and so makes those
 * positions stale.
 */
#include "app/meetings/MeetingTopicStore.h"

#include "base/CharacterClass.h"
#include "base/Crypto.h"
#include "base/Graphemes.h"
#include "base/TextFolding.h"
#include "base/TextTrimming.h"
#include "common/MeetingLiveError.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace orv {

namespace {

using Op = MeetingTopicOp;
using SegmentMap = std::unordered_map<std::string, const MeetingTranscriptSegment*>;

// Title and summary line lengths count graphemes, not bytes; the alias and line limits count
// entries.
constexpr size_t topicTitleLimit = 80;
constexpr size_t aliasLimit = 8;
constexpr size_t topicSummaryLineLimit = 5;
constexpr size_t summaryLineLength = 160;
// Compared with >, so a distance of exactly 120,000 ms does not split an episode.
constexpr int64_t episodeGapMs = 120'000;

[[noreturn]] void refuse(std::string message) {
  throw MeetingLiveError::backend(422, std::move(message));
}

std::string idOrNil(const std::optional<std::string>& id) {
  return id.value_or("nil");
}

std::string trimmedTitle(const std::string& title) {
  return std::string(Graphemes::prefix(TextTrimming::trimmed(title), topicTitleLimit));
}

// Drops blanks and repeats regardless of case, keeping the first spelling and at most eight:
// "API", " api ", "Roadmap" become "API", "Roadmap".
std::vector<std::string> normalisedAliases(const std::vector<std::string>& given) {
  std::vector<std::string> kept;
  std::unordered_set<std::string> seen;
  for (const auto& alias : given) {
    std::string trimmed = TextTrimming::trimmed(alias);
    if (trimmed.empty() || !seen.insert(TextFolding::lowercased(trimmed)).second)
      continue;
    kept.push_back(std::move(trimmed));
    if (kept.size() == aliasLimit)
      break;
  }
  return kept;
}

bool isLineBreak(char32_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// decode() moves offset past the character it reads, so the break's own position is saved first.
// CR LF counts as two breaks and gives an empty line between them, which normalisedSummary()
// drops.
std::vector<std::string> linesOf(const std::string& entry) {
  std::vector<std::string> lines;
  size_t start = 0, offset = 0;
  while (offset < entry.size()) {
    size_t at = offset;
    if (isLineBreak(CharacterClass::decode(entry, offset))) {
      lines.push_back(entry.substr(start, at - start));
      start = offset;
    }
  }
  lines.push_back(entry.substr(start));
  return lines;
}

// The limit of five covers all entries together, so one long entry can use it up and later entries
// are then ignored.
std::vector<std::string> normalisedSummary(const std::vector<std::string>& given) {
  std::vector<std::string> kept;
  for (const auto& entry : given)
    for (const auto& line : linesOf(entry)) {
      std::string trimmed = TextTrimming::trimmed(line);
      if (trimmed.empty())
        continue;
      kept.emplace_back(Graphemes::prefix(trimmed, summaryLineLength));
      if (kept.size() == topicSummaryLineLimit)
        return kept;
    }
  return kept;
}

std::optional<std::string> trimmedHint(const std::string& hint) {
  std::string trimmed = TextTrimming::trimmed(hint);
  return trimmed.empty() ? std::nullopt : std::optional(std::move(trimmed));
}

std::string freshTopicID() {
  return "topic-" + TextFolding::lowercased(Crypto::randomUUID().substr(0, 8));
}

// Checks a whole batch against the topics it starts from; throws the first refusal.
void validate(const std::vector<Op>& ops, const std::vector<MeetingTopic>& topics,
              const SegmentMap& segments) {
  // Grows as creates are passed, so an operation may name a topic created earlier in the batch but
  // not one created later. A create without an ID gets one only when applied.
  std::unordered_set<std::string> known;
  std::map<std::string, std::string> canonical;
  for (const auto& topic : topics) {
    known.insert(topic.id);
    if (topic.canonicalID)
      canonical[topic.id] = *topic.canonicalID;
  }
  auto isKnown = [&](const std::optional<std::string>& id) { return id && known.count(*id); };
  // Follows the links from each merged topic and refuses if a topic comes up twice. With A already
  // merged into B, merging B into A gives A to B to A: the walk from A meets A again.
  auto checkCycles = [&] {
    for (const auto& entry : canonical) {
      std::unordered_set<std::string> walked{entry.first};
      for (auto link = canonical.find(entry.first); link != canonical.end();
           link = canonical.find(link->second))
        if (!walked.insert(link->second).second)
          refuse("Cycle detected in topic merge");
    }
  };
  for (const auto& op : ops) {
    switch (op.type) {
    case Op::OpType::createTopic:
      if (!op.title || TextTrimming::isBlank(*op.title))
        refuse("Topic title cannot be empty on create");
      if (op.topicID)
        known.insert(*op.topicID);
      break;
    case Op::OpType::assignSegments:
      if (!isKnown(op.topicID))
        refuse("Unknown topic ID for assign_segments: " + idOrNil(op.topicID));
      for (const auto& id : op.segmentIDs.value_or(std::vector<std::string>{}))
        if (!segments.count(id))
          refuse("Unknown segment ID for assign_segments: " + id);
      break;
    case Op::OpType::updateTopic:
      if (!isKnown(op.topicID))
        refuse("Unknown topic ID for update_topic: " + idOrNil(op.topicID));
      if (op.title && TextTrimming::isBlank(*op.title))
        refuse("Topic title cannot be empty on update");
      break;
    case Op::OpType::mergeTopics:
      if (!isKnown(op.topicID))
        refuse("Unknown target topic ID for merge_topics: " + idOrNil(op.topicID));
      for (const auto& merged : op.mergedTopicIDs.value_or(std::vector<std::string>{})) {
        if (!known.count(merged))
          refuse("Unknown merged topic ID for merge_topics: " + merged);
        if (merged == *op.topicID)
          refuse("Cannot merge topic into itself: " + merged);
        canonical[merged] = *op.topicID;
      }
      checkCycles();
      break;
    case Op::OpType::speakerHint:
      if (!op.speakerID || !op.name)
        refuse("Speaker hint requires speakerID and name");
      break;
    }
  }
}

// The segments of one batch and the order they give topic contents.
class Applier {
public:
  // Keeps pointers into the caller's segments, which must outlive the Applier. If two segments
  // share an ID, the first one counts.
  Applier(MeetingTopicStore& store, const std::vector<MeetingTranscriptSegment>& segments)
      : store_(store) {
    for (const auto& segment : segments)
      segments_.emplace(segment.id, &segment);
    // Topics are only appended during a batch, so their places stay valid until it ends.
    for (size_t t = 0; t < store_.topics.size(); ++t)
      for (const auto& id : store_.topics[t].segmentIDs) {
        auto& holders = holders_[id];
        if (holders.empty() || holders.back() != t)
          holders.push_back(t);
      }
  }

  const SegmentMap& segments() const { return segments_; }

  void apply(const Op& op) {
    switch (op.type) {
    case Op::OpType::createTopic:
      return create(op);
    case Op::OpType::assignSegments:
      return assign(op);
    case Op::OpType::updateTopic:
      return update(op);
    case Op::OpType::mergeTopics:
      return merge(op);
    case Op::OpType::speakerHint:
      if (op.speakerID && op.name)
        store_.speakerHints.push_back({*op.speakerID, *op.name, op.evidenceSegmentID});
      return;
    }
  }

  // Episodes are derived from the segment lists alone, and nothing in a batch reads them, so
  // one rebuild after the batch gives what a rebuild after every assign and merge would.
  void finish() {
    if (episodesStale_)
      rebuildEpisodes();
    // Sorts even when the episodes are unchanged, because a create appends its topic at the end.
    sortTopics();
  }

private:
  size_t indexOf(const MeetingTopic& topic) const { return size_t(&topic - store_.topics.data()); }

  // Gives the first topic with the ID; the pointer holds only until the next create(), which may
  // move the vector's storage.
  MeetingTopic* find(const std::optional<std::string>& id) {
    if (!id)
      return nullptr;
    for (auto& topic : store_.topics)
      if (topic.id == *id)
        return &topic;
    return nullptr;
  }

  void create(const Op& op) {
    MeetingTopic topic;
    // An ID already in use is not taken over: the new topic gets a fresh one, and later operations
    // with that ID still reach the older topic.
    topic.id = op.topicID && !find(op.topicID) ? *op.topicID : freshTopicID();
    topic.title = trimmedTitle(op.title.value_or(""));
    topic.aliases = normalisedAliases(op.aliases.value_or(std::vector<std::string>{}));
    topic.summary = normalisedSummary(op.summary.value_or(std::vector<std::string>{}));
    topic.projectHint = trimmedHint(op.projectHint.value_or(""));
    store_.topics.push_back(std::move(topic));
  }

  // Moves segments rather than sharing them. If s1 sits in topic 0 and goes to topic 2, it is
  // erased from 0, appended to 2 and its holders become {2}; a repeat of s1 in the same operation
  // then finds 2 and adds nothing.
  void assign(const Op& op) {
    MeetingTopic* target = find(op.topicID);
    if (!target)
      return;
    const size_t t = indexOf(*target);
    const auto ids = op.segmentIDs.value_or(std::vector<std::string>{});
    for (const auto& id : ids) {
      auto& holders = holders_[id];
      for (size_t h : holders)
        if (h != t)
          std::erase(store_.topics[h].segmentIDs, id);
      if (std::find(holders.begin(), holders.end(), t) == holders.end())
        target->segmentIDs.push_back(id);
      holders = {t};
    }
    sortSegments(*target);
    episodesStale_ = true;
  }

  // An absent field keeps its value, while a present but empty list or hint clears it. The
  // revision goes up even if no field is given.
  void update(const Op& op) {
    MeetingTopic* topic = find(op.topicID);
    if (!topic)
      return;
    if (op.title)
      topic->title = trimmedTitle(*op.title);
    if (op.aliases)
      topic->aliases = normalisedAliases(*op.aliases);
    if (op.summary)
      topic->summary = normalisedSummary(*op.summary);
    if (op.projectHint)
      topic->projectHint = trimmedHint(*op.projectHint);
    topic->revision += 1;
  }

  // Moves segments and aliases to the target and leaves each merged topic empty. The two must
  // differ, or the target would lose its own segments and link to itself; validate() refuses that
  // case. A merged topic named twice has no segments left the second time.
  void merge(const Op& op) {
    MeetingTopic* target = find(op.topicID);
    if (!target)
      return;
    const size_t t = indexOf(*target);
    std::unordered_set<std::string> held(target->segmentIDs.begin(), target->segmentIDs.end());
    std::vector<std::string> aliases = target->aliases;
    for (const auto& mergedID : op.mergedTopicIDs.value_or(std::vector<std::string>{})) {
      MeetingTopic* merged = find(mergedID);
      if (!merged)
        continue;
      const size_t m = indexOf(*merged);
      for (const auto& id : merged->segmentIDs) {
        if (held.insert(id).second)
          target->segmentIDs.push_back(id);
        auto& holders = holders_[id];
        std::erase(holders, m);
        if (std::find(holders.begin(), holders.end(), t) == holders.end())
          holders.push_back(t);
      }
      aliases.insert(aliases.end(), merged->aliases.begin(), merged->aliases.end());
      merged->segmentIDs.clear();
      merged->episodes.clear();
      merged->canonicalID = target->id;
    }
    sortSegments(*target);
    // The target's own aliases come first, so they win when the limit of eight cuts the list.
    target->aliases = normalisedAliases(aliases);
    episodesStale_ = true;
  }

  // An ID missing from the batch's segments counts as time 0 here, while rebuildEpisodes() skips
  // it.
  std::tuple<int64_t, int64_t> timesOf(const std::string& id) const {
    auto found = segments_.find(id);
    if (found == segments_.end())
      return {0, 0};
    return {found->second->startMs, found->second->endMs};
  }

  void sortSegments(MeetingTopic& topic) const {
    std::sort(topic.segmentIDs.begin(), topic.segmentIDs.end(),
              [&](const std::string& a, const std::string& b) {
                return std::tuple_cat(timesOf(a), std::tie(a)) <
                       std::tuple_cat(timesOf(b), std::tie(b));
              });
  }

  // A segment of some topic, for the search of another topic's speech between two segments.
  struct Placed {
    const MeetingTranscriptSegment* segment;
    size_t topic;
  };

  static bool before(const MeetingTranscriptSegment* a, const MeetingTranscriptSegment* b) {
    return std::tie(a->startMs, a->endMs, a->id) < std::tie(b->startMs, b->endMs, b->id);
  }

  void rebuildEpisodes() {
    std::vector<Placed> placed; // every topic's segments, by start
    std::vector<std::vector<const MeetingTranscriptSegment*>> own(store_.topics.size());
    for (size_t t = 0; t < store_.topics.size(); ++t) {
      for (const auto& id : store_.topics[t].segmentIDs) {
        auto found = segments_.find(id);
        if (found == segments_.end())
          continue;
        own[t].push_back(found->second);
        placed.push_back({found->second, t});
      }
      std::sort(own[t].begin(), own[t].end(), before);
    }
    // Start order is what the binary search in otherSpeechBetween() needs; ties may fall either
    // way, since it only asks whether a match exists.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
      return a.segment->startMs < b.segment->startMs;
    });
    for (size_t t = 0; t < store_.topics.size(); ++t)
      store_.topics[t].episodes = episodes(t, own[t], placed);
  }

  // Whether a segment of another topic lies between `previous` and `current` of topic `t`,
  // where `reach` is the later of the previous end and the open episode's end.
  bool otherSpeechBetween(size_t t, const MeetingTranscriptSegment& previous,
                          const MeetingTranscriptSegment& current, int64_t reach,
                          const std::vector<Placed>& placed) const {
    const std::string& id = store_.topics[t].id;
    // The earliest start that either test below can accept.
    const int64_t from = std::min(reach, previous.startMs);
    auto it = std::lower_bound(placed.begin(), placed.end(), from,
                               [](const Placed& p, int64_t v) { return p.segment->startMs < v; });
    for (; it != placed.end() && it->segment->startMs <= current.startMs; ++it) {
      const auto& other = store_.topics[it->topic];
      // A topic merged into this one counts as the same topic.
      if (it->topic == t || other.canonicalID == id)
        continue;
      const int64_t s = it->segment->startMs, e = it->segment->endMs;
      // Say previous is 0 to 5000, reach 5000 and current starts at 12000. Other speech at 6000 to
      // 8000 passes the first test, and at 3000 to 7000 the second, as it runs past reach; 1000 to
      // 4000 lies inside the open speech and passes neither.
      if ((reach <= s && s <= current.startMs) ||
          (previous.startMs <= s && s < current.startMs && e > reach))
        return true;
    }
    return false;
  }

  std::vector<MeetingTopicEpisode> episodes(size_t t,
                                            const std::vector<const MeetingTranscriptSegment*>& own,
                                            const std::vector<Placed>& placed) const {
    std::vector<MeetingTopicEpisode> out;
    if (own.empty())
      return out;
    MeetingTopicEpisode open{own[0]->startMs, own[0]->endMs};
    for (size_t i = 1; i < own.size(); ++i) {
      const auto& previous = *own[i - 1];
      const auto& current = *own[i];
      // Starts are compared as well as the pause: a segment from 0 to 130,000 and one starting at
      // 130,000 are split though no silence lies between, as their starts are over 120,000 ms
      // apart.
      bool split =
          current.startMs - previous.startMs > episodeGapMs ||
          current.startMs - previous.endMs > episodeGapMs ||
          otherSpeechBetween(t, previous, current, std::max(previous.endMs, open.endMs), placed);
      if (split) {
        out.push_back(open);
        open = {current.startMs, current.endMs};
      } else {
        // An earlier segment may end after a later one, so the end must not move back.
        open.endMs = std::max(open.endMs, current.endMs);
      }
    }
    out.push_back(open);
    return out;
  }

  // Topics with episodes first, by their first start; the rest, and ties, by ID.
  void sortTopics() {
    std::stable_sort(store_.topics.begin(), store_.topics.end(),
                     [](const MeetingTopic& a, const MeetingTopic& b) {
                       // A topic emptied by a merge has no episodes and so lands in the second
                       // group.
                       if (a.episodes.empty() != b.episodes.empty())
                         return !a.episodes.empty();
                       if (!a.episodes.empty() &&
                           a.episodes.front().startMs != b.episodes.front().startMs)
                         return a.episodes.front().startMs < b.episodes.front().startMs;
                       return a.id < b.id;
                     });
  }

  MeetingTopicStore& store_;
  SegmentMap segments_;
  // Which topics list each segment; a consistent store has one per segment.
  std::unordered_map<std::string, std::vector<size_t>> holders_;
  bool episodesStale_ = false;
};

} // namespace

void MeetingTopicStore::apply(const std::vector<MeetingTopicOp>& ops,
                              const std::vector<MeetingTranscriptSegment>& segments) {
  // The Applier holds a reference to this copy, so it is moved out only after finish() is done.
  MeetingTopicStore copy = *this;
  Applier applier(copy, segments);
  validate(ops, topics, applier.segments());
  for (const auto& op : ops)
    applier.apply(op);
  applier.finish();
  *this = std::move(copy);
}

} // namespace orv
