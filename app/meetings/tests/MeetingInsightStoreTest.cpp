/*
 * Checks how a batch of operations changes the insight store, and that the transcript reconciler
 * puts a revised segment where the earlier one stood. A batch is accepted only when its base
 * revision equals the store's, and then raises that revision by one, whatever became of its
 * operations. Inside an accepted batch an unusable operation is skipped and the others still
 * apply. Each table case seeds a store, applies one batch and hands the resulting insights to its
 * own check.
 */
#include "app/meetings/MeetingInsightStore.h"
#include "app/meetings/MeetingReconciler.h"
#include "common/MeetingLiveError.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orv;
using Ids = std::vector<std::string>;
using Kind = MeetingInsightKind;
using InsightStatus = MeetingInsightStatus;

namespace {

// The fixed values mark an insight as old: evidence s1, created at 100, revision 1 and no owner. A
// check can then tell an untouched one from one made or changed by a batch at time 5000.
MeetingInsight stored(std::string id, std::string text, InsightStatus status = InsightStatus::proposed,
                      Kind kind = Kind::action) {
  MeetingInsight i;
  i.id = std::move(id);
  i.kind = kind;
  i.text = std::move(text);
  i.evidenceSegmentIDs = {"s1"};
  i.status = status;
  i.createdMs = 100;
  i.revision = 1;
  return i;
}

// The owner is set on each upsert, so an insight still without one afterwards shows that its
// fields were not overwritten.
MeetingInsightOp upsert(std::string id, std::string text, Ids evidence = {"s2"},
                        InsightStatus status = InsightStatus::proposed, Kind kind = Kind::action) {
  MeetingWireInsight w;
  w.id = std::move(id);
  w.kind = kind;
  w.text = std::move(text);
  w.status = status;
  w.evidenceSegmentIDs = std::move(evidence);
  w.owner = "Ada";
  MeetingInsightOp op;
  op.type = MeetingInsightOp::OpType::upsert;
  op.insight = std::move(w);
  return op;
}

// The ID is optional so that a withdraw naming nothing can be tested.
MeetingInsightOp withdraw(std::optional<std::string> id) {
  MeetingInsightOp op;
  op.type = MeetingInsightOp::OpType::withdraw;
  op.insightID = std::move(id);
  return op;
}

std::string repeated(char c, size_t n) {
  // Parentheses select the constructor taking a count and a character; braces would be read as a
  // list of characters.
  return std::string(n, c);
}

struct InsightCase {
  std::string name;
  std::vector<MeetingInsight> insights;
  std::vector<MeetingInsightOp> ops;
  std::function<void(const std::vector<MeetingInsight>&)> check;
};

} // namespace

TEST(MeetingInsightStore, OperationsOfABatch) {
  const InsightCase cases[] = {
      {"280 characters, spaces included, apply",
       {},
       {upsert("i1", " " + repeated('a', 278) + " ")},
       [](const auto& all) {
         // One space, 278 letters and one space make exactly 280, the longest text accepted. At
         // 281 the operation is skipped, as the next case shows.
         ASSERT_EQ(all.size(), 1u);
         EXPECT_EQ(all[0].text.size(), 280u) << "kept as sent, untrimmed";
         EXPECT_EQ(all[0].createdMs, 5000);
         EXPECT_EQ(all[0].revision, 1);
         EXPECT_EQ(all[0].owner, "Ada");
       }},
      {"281 characters, blank text and no evidence are skipped",
       {},
       {upsert("i1", repeated('a', 281)), upsert("i2", " \n "), upsert("i3", "Ship", {}),
        upsert("", "Ship")},
       [](const auto& all) { EXPECT_TRUE(all.empty()); }},
      {"near-duplicate differing in case and a final full stop",
       {stored("a1", "Send the follow-up notes to Ada")},
       {upsert("a2", "send the followup notes to ada.", {"s2", "s1", "s3"})},
       [](const auto& all) {
         // Case, hyphen and final full stop are ignored in the comparison, so a2 is folded into
         // a1. Only its new evidence is added, behind the old and without a second s1; text and
         // revision stay.
         ASSERT_EQ(all.size(), 1u);
         EXPECT_EQ(all[0].evidenceSegmentIDs, (Ids{"s1", "s2", "s3"}));
         EXPECT_EQ(all[0].revision, 1);
         EXPECT_EQ(all[0].text, "Send the follow-up notes to Ada");
       }},
      {"a withdrawn insight and one of the other kind are no duplicates",
       {stored("a1", "Send the notes", InsightStatus::withdrawn),
        stored("d1", "Send the notes", InsightStatus::proposed, Kind::decision)},
       {upsert("a2", "Send the notes.")},
       [](const auto& all) {
         // Both stored insights remain and a2 is appended, since neither a withdrawn one nor one
         // of another kind can absorb it.
         ASSERT_EQ(all.size(), 3u);
         EXPECT_EQ(all[2].id, "a2");
       }},
      {"a locked insight is a duplicate candidate too",
       {[] {
         auto i = stored("a1", "Book the room");
         i.userLocked = true;
         return i;
       }()},
       {upsert("a2", "Book the room!")},
       [](const auto& all) {
         // The lock protects the content but does not exempt the insight from matching; otherwise
         // a second copy would appear beside it.
         ASSERT_EQ(all.size(), 1u);
         EXPECT_EQ(all[0].evidenceSegmentIDs, (Ids{"s1", "s2"}));
       }},
      {"confirmed re-sent with other text becomes changed",
       {stored("a1", "Book the room", InsightStatus::confirmed)},
       {upsert("a1", "Book the big room", {"s2"}, InsightStatus::proposed)},
       [](const auto& all) {
         // The status sent is proposed, yet a confirmed insight with new text becomes changed, so
         // the earlier confirmation does not silently cover other words. The creation time is
         // kept.
         EXPECT_EQ(all[0].status, InsightStatus::changed);
         EXPECT_EQ(all[0].revision, 2);
         EXPECT_EQ(all[0].text, "Book the big room");
         EXPECT_EQ(all[0].createdMs, 100);
       }},
      {"confirmed re-sent with the same text stays confirmed",
       {stored("a1", "Book the room", InsightStatus::confirmed)},
       {upsert("a1", "Book the room")},
       [](const auto& all) {
         // The revision rises even though the text is equal; an upsert by ID counts as a change.
         EXPECT_EQ(all[0].status, InsightStatus::confirmed);
         EXPECT_EQ(all[0].revision, 2);
       }},
      {"proposed re-sent as confirmed is confirmed",
       {stored("a1", "Book the room")},
       {upsert("a1", "Book the room", {"s1"}, InsightStatus::confirmed)},
       [](const auto& all) { EXPECT_EQ(all[0].status, InsightStatus::confirmed); }},
      {"withdrawn re-sent stays withdrawn, text and evidence updated",
       {stored("a1", "Book the room", InsightStatus::withdrawn)},
       {upsert("a1", "Book a room", {"s4"}, InsightStatus::confirmed, Kind::decision)},
       [](const auto& all) {
         // Even a confirmed status sent along cannot bring a withdrawn insight back, though its
         // text, kind and evidence follow the upsert.
         EXPECT_EQ(all[0].status, InsightStatus::withdrawn);
         EXPECT_EQ(all[0].text, "Book a room");
         EXPECT_EQ(all[0].kind, Kind::decision);
         EXPECT_EQ(all[0].evidenceSegmentIDs, (Ids{"s1", "s4"}));
       }},
      {"a locked insight only gains evidence and is not withdrawn",
       {[] {
         auto i = stored("a1", "Book the room", InsightStatus::confirmed);
         i.userLocked = true;
         return i;
       }()},
       {upsert("a1", "Something else", {"s3", "s1"}), withdraw("a1")},
       [](const auto& all) {
         // Both operations hit the lock. The upsert adds s3 and nothing else, not even a revision,
         // and the withdraw has no effect.
         EXPECT_EQ(all[0].text, "Book the room");
         EXPECT_EQ(all[0].status, InsightStatus::confirmed);
         EXPECT_EQ(all[0].revision, 1);
         EXPECT_EQ(all[0].owner, std::nullopt);
         EXPECT_EQ(all[0].evidenceSegmentIDs, (Ids{"s1", "s3"}));
       }},
      {"evidence s1, s2, s1 then s3, s2",
       {},
       {upsert("a1", "Ship it", {"s1", "s2", "s1"}), upsert("a1", "Ship it", {"s3", "s2"})},
       [](const auto& all) {
         // Repeats are removed within one operation as well as between two: the first leaves s1,
         // s2 and the second adds only s3. Creation gives revision 1 and the second upsert 2.
         ASSERT_EQ(all.size(), 1u);
         EXPECT_EQ(all[0].evidenceSegmentIDs, (Ids{"s1", "s2", "s3"}));
         EXPECT_EQ(all[0].revision, 2);
       }},
      {"a withdraw of an unknown ID is skipped, the rest applies",
       {stored("a1", "Book the room"), stored("a2", "Ship it")},
       {withdraw("zz"), withdraw(std::nullopt), withdraw("a2")},
       [](const auto& all) {
         // The two withdraws without a target change nothing and do not stop the third.
         // Withdrawing leaves the insight's own revision at 1.
         EXPECT_EQ(all[0].status, InsightStatus::proposed);
         EXPECT_EQ(all[1].status, InsightStatus::withdrawn);
         EXPECT_EQ(all[1].revision, 1);
       }},
      {"withdraw by the insight's own ID",
       {stored("a1", "Book the room")},
       {[] {
         // Changing the type of an upsert leaves insightID empty, so the target has to come from
         // the insight inside the operation. Its text "x" must not be taken over.
         auto op = upsert("a1", "x");
         op.type = MeetingInsightOp::OpType::withdraw;
         return op;
       }()},
       [](const auto& all) {
         EXPECT_EQ(all[0].status, InsightStatus::withdrawn);
         EXPECT_EQ(all[0].text, "Book the room");
       }},
  };
  for (const auto& c : cases) {
    // Names the case in any failure below, including those raised inside its check.
    SCOPED_TRACE(c.name);
    MeetingInsightStore store;
    store.insights = c.insights;
    store.revision = 3;
    store.apply(3, c.ops, 5000);
    // Holds for each case, even those where all operations were skipped.
    EXPECT_EQ(store.revision, 4);
    c.check(store.insights);
  }
}

TEST(MeetingInsightStore, RevisionCheck) {
  MeetingInsightStore store;
  store.insights = {stored("a1", "Book the room")};
  store.revision = 5;
  // A full copy, so the comparison after the throw proves that a refused batch left no part of
  // itself behind.
  const auto before = store;
  try {
    store.apply(4, {withdraw("a1")}, 0);
    ADD_FAILURE() << "a stale batch applied";
  } catch (const MeetingLiveError& e) {
    // The error carries the store's revision first and the batch's second.
    EXPECT_EQ(e, MeetingLiveError::staleRevision(5, 4));
  }
  EXPECT_EQ(store, before);

  store.apply(5, {}, 0);
  EXPECT_EQ(store.revision, 6) << "an empty batch still counts";
  EXPECT_EQ(store.insights, before.insights);
}

TEST(MeetingReconciler, ARevisedSegmentTakesThePlaceOfTheEarlierOne) {
  // Wraps a segment as an update, the form in which fold() takes it.
  auto segment = [](std::string id, std::string text, bool isFinal, int64_t revision) {
    MeetingTranscriptSegment s;
    s.id = std::move(id);
    s.text = std::move(text);
    s.isFinal = isFinal;
    s.revision = revision;
    return MeetingTranscriptUpdate{s};
  };
  MeetingReconciler track;
  track.fold(segment("m1", "hel", false, 0));
  track.fold(segment("m2", "next", false, 0));
  // The same ID with a higher revision replaces text and final flag in place. Were it appended
  // instead, m1 would come after m2 and the list would hold three.
  track.fold(segment("m1", "hello there", true, 1));
  ASSERT_EQ(track.segments.size(), 2u);
  EXPECT_EQ(track.segments[0].id, "m1");
  EXPECT_EQ(track.segments[0].text, "hello there");
  EXPECT_TRUE(track.segments[0].isFinal);
  EXPECT_EQ(track.segments[1].id, "m2");
}
