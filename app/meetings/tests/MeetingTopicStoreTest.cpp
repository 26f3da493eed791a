/*
 * Applies batches of topic operations to a store and checks that each batch either takes effect as
 * a whole or is refused with an exact message and no change. Small builders make the segments,
 * topics and operations, and a single table pairs a starting state and batch with the expected
 * refusal or with a check of the result. One loop runs the table with a new store for each case.
 * Many of the checks concern what follows from an operation: segment order, episodes, topic order
 * and revisions.
 */
#include "app/meetings/MeetingTopicStore.h"
#include "common/MeetingLiveError.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orv;
using Op = MeetingTopicOp;
using Ids = std::vector<std::string>;

namespace {

MeetingTranscriptSegment topicSeg(std::string id, int64_t start, int64_t end) {
  MeetingTranscriptSegment s;
  s.id = std::move(id);
  s.startMs = start;
  s.endMs = end;
  return s;
}

// Episodes are left empty even when segments are given, so any episodes a check finds were built
// by apply. The title derives from the ID so that a check can tell whether it was kept.
MeetingTopic topic(std::string id, Ids segments = {}, Ids aliases = {}) {
  MeetingTopic t;
  t.id = id;
  t.title = "Title " + id;
  t.segmentIDs = std::move(segments);
  t.aliases = std::move(aliases);
  return t;
}

// The builders take optionals so that a case can leave out a field, which is different from
// sending an empty one: a missing hint name is refused, while an empty one is stored.
Op create(std::optional<std::string> id, std::optional<std::string> title) {
  Op op;
  op.type = Op::OpType::createTopic;
  op.topicID = std::move(id);
  op.title = std::move(title);
  return op;
}
Op assign(std::optional<std::string> id, std::optional<Ids> segments) {
  Op op;
  op.type = Op::OpType::assignSegments;
  op.topicID = std::move(id);
  op.segmentIDs = std::move(segments);
  return op;
}
Op update(std::optional<std::string> id) {
  Op op;
  op.type = Op::OpType::updateTopic;
  op.topicID = std::move(id);
  return op;
}
Op merge(std::optional<std::string> target, std::optional<Ids> merged) {
  Op op;
  op.type = Op::OpType::mergeTopics;
  op.topicID = std::move(target);
  op.mergedTopicIDs = std::move(merged);
  return op;
}
Op hint(std::optional<std::string> speaker, std::optional<std::string> name) {
  Op op;
  op.type = Op::OpType::speakerHint;
  op.speakerID = std::move(speaker);
  op.name = std::move(name);
  op.evidenceSegmentID = "s1";
  return op;
}
// Works on its own copy and returns it, so a table entry can adjust a topic or an operation within
// a single expression.
template <class T, class F> T with(T value, F change) {
  change(value);
  return value;
}

// Throws for an unknown ID, so a check on a topic that is absent fails with its name.
const MeetingTopic& named(const MeetingTopicStore& store, const std::string& id) {
  for (const auto& t : store.topics)
    if (t.id == id)
      return t;
  throw std::runtime_error("no topic " + id);
}
Ids order(const MeetingTopicStore& store) {
  Ids out;
  for (const auto& t : store.topics)
    out.push_back(t.id);
  return out;
}
using Episodes = std::vector<MeetingTopicEpisode>;

// The expected form is "topic-" (6 characters) plus 8 lowercase hex digits, 14 in total. The
// digits differ from run to run, so tests compare the form and not the value.
bool isFreshID(const std::string& id) {
  if (id.size() != 14 || id.rfind("topic-", 0) != 0)
    return false;
  for (char c : id.substr(6))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
      return false;
  return true;
}

std::string repeated(const std::string& piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += piece;
  return out;
}

// One row of the table. A row with a refusal text expects an exception and never runs `check`,
// whose default does nothing so that those rows can omit it.
struct TopicCase {
  std::string name;
  std::vector<MeetingTopic> topics;
  std::vector<MeetingTranscriptSegment> segments;
  std::vector<Op> ops;
  std::string refusal; // the exact 422 message; empty when the batch applies
  std::function<void(const MeetingTopicStore&)> check = [](const auto&) {};
};

} // namespace

TEST(MeetingTopicStore, BatchesApplyWhollyOrRefuseWithTheirReason) {
  const std::vector<MeetingTranscriptSegment> timeline = {
      topicSeg("s1", 0, 1000), topicSeg("s2", 2000, 3000), topicSeg("s3", 4000, 5000),
      topicSeg("s4", 6000, 7000)};
  // Each "é" takes two bytes in UTF-8, so this is 100 characters but 200 bytes, and a limit
  // counted in bytes would cut it at a different place.
  const std::string hundred = repeated("é", 100);
  const std::string twoHundred = repeated("x", 200);

  // Missing IDs appear as "nil" in the messages. In the cycle built within a batch, the first
  // merge points B at A, the second names no topics and changes nothing, and the third would point
  // A at B and close the loop. Operations must therefore be checked against the state left by the
  // earlier ones in the same batch, not against the state at its start.
  const TopicCase cases[] = {
      // Refusals: the first failing operation's message, nothing changed.
      {"valid first op, invalid second",
       {topic("A")},
       timeline,
       {create("B", "Budget"), assign("Z", Ids{"s1"})},
       "Unknown topic ID for assign_segments: Z"},
      {"assign without topic",
       {topic("A")},
       timeline,
       {assign(std::nullopt, Ids{})},
       "Unknown topic ID for assign_segments: nil"},
      {"assign of an unknown (not final) segment",
       {topic("A")},
       timeline,
       {assign("A", Ids{"s1", "s9"})},
       "Unknown segment ID for assign_segments: s9"},
      {"create without title",
       {},
       timeline,
       {create("A", std::nullopt)},
       "Topic title cannot be empty on create"},
      {"create with blank title",
       {},
       timeline,
       {create("A", " \n\t")},
       "Topic title cannot be empty on create"},
      {"update of an unknown topic",
       {topic("A")},
       timeline,
       {update("Q")},
       "Unknown topic ID for update_topic: Q"},
      {"update without topic",
       {topic("A")},
       timeline,
       {update(std::nullopt)},
       "Unknown topic ID for update_topic: nil"},
      {"update to a blank title",
       {topic("A")},
       timeline,
       {with(update("A"), [](Op& o) { o.title = "  \n"; })},
       "Topic title cannot be empty on update"},
      {"merge without target",
       {topic("A")},
       timeline,
       {merge(std::nullopt, Ids{"A"})},
       "Unknown target topic ID for merge_topics: nil"},
      {"merge of an unknown topic",
       {topic("A")},
       timeline,
       {merge("A", Ids{"X"})},
       "Unknown merged topic ID for merge_topics: X"},
      {"merge into itself",
       {topic("A")},
       timeline,
       {merge("A", Ids{"A"})},
       "Cannot merge topic into itself: A"},
      {"the cycle",
       {topic("A"), with(topic("B"), [](MeetingTopic& t) { t.canonicalID = "A"; })},
       timeline,
       {merge("B", Ids{"A"})},
       "Cycle detected in topic merge"},
      {"a cycle formed within the batch",
       {topic("A"), topic("B")},
       timeline,
       {merge("A", Ids{"B"}), merge("B", std::nullopt), merge("B", Ids{"A"})},
       "Cycle detected in topic merge"},
      {"speaker hint without name",
       {},
       timeline,
       {hint("spk-system-1", std::nullopt)},
       "Speaker hint requires speakerID and name"},
      {"a fresh ID cannot be named later in the batch",
       {},
       timeline,
       {create(std::nullopt, "Budget"), assign("topic-00000000", Ids{})},
       "Unknown topic ID for assign_segments: topic-00000000"},

      // Applied batches.
      {"create then assign to the created ID",
       {},
       timeline,
       {create("A", "  Budget\n"), assign("A", Ids{"s2", "s1"})},
       "",
       [](const MeetingTopicStore& s) {
         const auto& a = named(s, "A");
         EXPECT_EQ(a.title, "Budget");
         // The IDs were assigned as s2, s1 but are kept in timeline order. The two segments lie
         // close together, so their episode runs from the start of s1 to the end of s2, 0 to 3000.
         EXPECT_EQ(a.segmentIDs, (Ids{"s1", "s2"}));
         EXPECT_EQ(a.episodes, (Episodes{{0, 3000}}));
         // Neither creating a topic nor assigning segments to it raises the topic's own revision;
         // an update does.
         EXPECT_EQ(a.revision, 0);
         EXPECT_EQ(s.revision, 7) << "the owner advances the revision";
       }},
      {"create without ID gets a fresh one",
       {},
       timeline,
       {create(std::nullopt, "Budget")},
       "",
       [](const MeetingTopicStore& s) {
         ASSERT_EQ(s.topics.size(), 1u);
         EXPECT_TRUE(isFreshID(s.topics[0].id)) << s.topics[0].id;
       }},
      {"create repeating an ID makes a second topic; assign goes to the first",
       {topic("A")},
       timeline,
       {create("A", "Again"), assign("A", Ids{"s1"})},
       "",
       [](const MeetingTopicStore& s) {
         // A taken ID is not refused on create. The new topic gets a fresh ID instead, so "A"
         // still means the existing topic for the assign that follows.
         ASSERT_EQ(s.topics.size(), 2u);
         EXPECT_EQ(s.topics[0].id, "A") << "A has episodes, so it sorts first";
         EXPECT_EQ(s.topics[0].segmentIDs, (Ids{"s1"}));
         EXPECT_TRUE(isFreshID(s.topics[1].id));
         EXPECT_EQ(s.topics[1].title, "Again");
       }},
      {"assign moves a segment and rebuilds both topics' episodes",
       {topic("A", {"s1"}), topic("B", {"s2", "s3"})},
       timeline,
       {assign("A", Ids{"s2"})},
       "",
       [](const MeetingTopicStore& s) {
         // A segment belongs to one topic at a time, so giving s2 to A takes it from B, whose
         // episode then starts at s3.
         EXPECT_EQ(named(s, "A").segmentIDs, (Ids{"s1", "s2"}));
         EXPECT_EQ(named(s, "A").episodes, (Episodes{{0, 3000}}));
         EXPECT_EQ(named(s, "B").segmentIDs, (Ids{"s3"}));
         EXPECT_EQ(named(s, "B").episodes, (Episodes{{4000, 5000}}));
       }},
      {"120,000 ms apart stays one episode",
       {topic("A")},
       {topicSeg("s1", 0, 1000), topicSeg("s2", 120'000, 121'000)},
       {assign("A", Ids{"s1", "s2"})},
       "",
       [](const MeetingTopicStore& s) {
         // The distance is measured from the start of s1, not from its end: the silence between
         // the two is only 119,000 ms, and the limit of 120,000 ms is inclusive.
         EXPECT_EQ(named(s, "A").episodes, (Episodes{{0, 121'000}}));
       }},
      {"120,001 ms apart opens a new episode",
       {topic("A")},
       {topicSeg("s1", 0, 1000), topicSeg("s2", 120'001, 121'000)},
       {assign("A", Ids{"s1", "s2"})},
       "",
       [](const MeetingTopicStore& s) {
         // The silence here is 119,001 ms, still under the limit, so it is the 120,001 ms between
         // the starts that splits the episode.
         EXPECT_EQ(named(s, "A").episodes, (Episodes{{0, 1000}, {120'001, 121'000}}));
       }},
      {"another topic's segment between two splits the episode",
       {topic("A", {"s1", "s3"}), topic("B")},
       timeline,
       {assign("B", Ids{"s2"})},
       "",
       [](const MeetingTopicStore& s) {
         // s1 and s3 are near enough to share an episode, but s2 now belongs to B and lies between
         // them. A sorts first because its first episode starts at 0 and B's at 2000.
         EXPECT_EQ(named(s, "A").episodes, (Episodes{{0, 1000}, {4000, 5000}}));
         EXPECT_EQ(order(s), (Ids{"A", "B"}));
       }},
      {"B and C merged into A with aliases",
       {topic("A", {"s1"}, {"Plan"}), topic("B", {"s3"}, {"budget", " PLAN "}),
        topic("C", {"s2"}, {"Costs"})},
       timeline,
       {merge("A", Ids{"B", "C"})},
       "",
       [](const MeetingTopicStore& s) {
         // Aliases are joined in merge order, target first, and compared trimmed and without
         // regard to case, so " PLAN " is dropped in favour of the "Plan" already there. With s2
         // in A as well, nothing interrupts the run from s1 to s3 and one episode covers it.
         const auto& a = named(s, "A");
         EXPECT_EQ(a.segmentIDs, (Ids{"s1", "s2", "s3"}));
         EXPECT_EQ(a.aliases, (Ids{"Plan", "budget", "Costs"})) << "no titles become aliases";
         EXPECT_EQ(a.episodes, (Episodes{{0, 5000}}));
         // Merged topics stay in the list as emptied entries that point to the target, so their
         // old IDs can still be found. Without episodes they sort after A, by ID.
         for (const char* id : {"B", "C"}) {
           const auto& merged = named(s, id);
           EXPECT_EQ(merged.canonicalID, "A");
           EXPECT_TRUE(merged.segmentIDs.empty());
           EXPECT_TRUE(merged.episodes.empty());
           EXPECT_EQ(merged.title, std::string("Title ") + id);
         }
         EXPECT_EQ(order(s), (Ids{"A", "B", "C"}));
       }},
      {"merging into a topic merged elsewhere is accepted",
       {topic("A"), with(topic("B"), [](MeetingTopic& t) { t.canonicalID = "A"; }),
        topic("C", {"s1"})},
       timeline,
       {merge("B", Ids{"C"})},
       "",
       [](const MeetingTopicStore& s) {
         // The segment stops at B, the topic named in the operation, and is not passed on to A. C
         // points to B and B to A, a chain that does not loop.
         EXPECT_EQ(named(s, "B").segmentIDs, (Ids{"s1"}));
         EXPECT_EQ(named(s, "C").canonicalID, "B");
       }},
      {"title of 100 characters keeps its first 80 after trimming",
       {},
       timeline,
       {create("A", "\n  " + hundred + "  ")},
       "",
       [hundred](const MeetingTopicStore& s) {
         // Trimming has to come before the cut. Cutting first would spend three of the 80
         // characters on the leading line break and spaces and leave only 77 letters.
         EXPECT_EQ(named(s, "A").title, repeated("é", 80));
       }},
      {"three lines in one summary entry; at most five lines of 160",
       {topic("A")},
       timeline,
       {with(update("A"),
             [twoHundred](Op& o) {
               // The first entry breaks into three lines, the empty one is dropped, the long one
               // is cut to 160 and "five" fills the fifth place, so "six" is lost.
               o.summary = Ids{"one\ntwo\r\n  three ", "", twoHundred, "five", "six"};
             })},
       "",
       [twoHundred](const MeetingTopicStore& s) {
         EXPECT_EQ(named(s, "A").summary,
                   (Ids{"one", "two", "three", twoHundred.substr(0, 160), "five"}));
         EXPECT_EQ(named(s, "A").revision, 1);
       }},
      {"aliases differing only in case and spaces become one",
       {},
       timeline,
       {with(create("A", "Roadmap"),
             [](Op& o) {
               // After trimming and ignoring case these are all the same alias. The first spelling
               // is kept, and the empty entry is dropped.
               o.aliases = Ids{" Road Map ", "road map", "ROAD MAP\n", ""};
             })},
       "",
       [](const MeetingTopicStore& s) { EXPECT_EQ(named(s, "A").aliases, Ids{"Road Map"}); }},
      {"at most eight aliases",
       {},
       timeline,
       {with(create("A", "Roadmap"),
             [](Op& o) { o.aliases = Ids{"a", "b", "c", "d", "e", "f", "g", "h", "i"}; })},
       "",
       [](const MeetingTopicStore& s) { EXPECT_EQ(named(s, "A").aliases.size(), 8u); }},
      {"update with a blank project hint clears it and still counts",
       {with(topic("A"), [](MeetingTopic& t) { t.projectHint = "orvindle"; })},
       timeline,
       {with(update("A"), [](Op& o) { o.projectHint = "   "; })},
       "",
       [](const MeetingTopicStore& s) {
         // A blank hint removes the value rather than storing spaces, and the topic's revision
         // still goes up. The title stays because the operation did not include one.
         EXPECT_EQ(named(s, "A").projectHint, std::nullopt);
         EXPECT_EQ(named(s, "A").revision, 1);
         EXPECT_EQ(named(s, "A").title, "Title A");
       }},
      {"speaker hint with an empty name",
       {},
       timeline,
       {hint("spk-system-1", "")},
       "",
       [](const MeetingTopicStore& s) {
         // Only a missing name is refused. An empty one is recorded with its speaker and evidence
         // segment, so code that reads these hints has to expect empty names.
         ASSERT_EQ(s.speakerHints.size(), 1u);
         EXPECT_EQ(s.speakerHints[0],
                   (MeetingTopicStore::SpeakerHint{"spk-system-1", "", std::string("s1")}));
       }},
      {"topics without episodes sort after, by ID",
       {topic("Z"), topic("M", {"s3"}), topic("B"), topic("K", {"s1"})},
       timeline,
       {assign("B", std::nullopt)},
       "",
       [](const MeetingTopicStore& s) {
         // The assign carries no segment list and moves nothing, yet K and M gain episodes from
         // the segments they were given at the start. The rebuild therefore covers topics the
         // batch does not mention, and it has to come before sorting: K starts at 0, M at 4000,
         // then B and Z by ID.
         EXPECT_EQ(order(s), (Ids{"K", "M", "B", "Z"}));
       }},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeetingTopicStore store;
    store.topics = c.topics;
    // A nonzero start shows that apply neither resets nor advances the store's revision.
    store.revision = 7;
    const MeetingTopicStore before = store;
    if (c.refusal.empty()) {
      ASSERT_NO_THROW(store.apply(c.ops, c.segments));
      c.check(store);
      continue;
    }
    try {
      store.apply(c.ops, c.segments);
      ADD_FAILURE() << "applied";
    } catch (const MeetingLiveError& e) {
      // An error of another type is not caught here and fails the test, so a refusal has to be
      // this error with code 422 and the exact text.
      EXPECT_EQ(e, MeetingLiveError::backend(422, c.refusal));
    }
    // Comparing the whole store catches a batch applied in part. In the first case, for example,
    // topic B from the valid create must not remain after the assign to Z fails.
    EXPECT_EQ(store, before);
  }
}
