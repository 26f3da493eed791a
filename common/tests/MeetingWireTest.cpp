/*
 * Checks the JSON form of the meeting requests and responses and the texts of the live error.
 * Valid bodies go through roundTrip, which decodes, encodes and decodes again and expects equal
 * records, while bodies with one defect go through expectFailures, which is given the kind and
 * place of the error. The shared JSON fragments are spliced into larger bodies, so a change to one
 * of them reaches several cases.
 */
#include "common/MeetingAnalyseRequest.h"
#include "common/MeetingAnalyseResponse.h"
#include "common/MeetingFinaliseRequest.h"
#include "common/MeetingFinaliseResponse.h"
#include "common/MeetingInsightsRequest.h"
#include "common/MeetingInsightsResponse.h"
#include "common/MeetingLiveError.h"
#include "common/MeetingQuestionsRequest.h"
#include "common/MeetingQuestionsResponse.h"
#include "common/tests/MeetingJsonTestSupport.h"

#include <gtest/gtest.h>

using namespace orv;
using orv::test::expectFailures;
using Kind = DecodeError::Kind;
using nlohmann::json;

namespace {

// Returns the first decode so that callers can look at single fields. A body that does not decode
// is reported and gives a default T, so T must be default constructible and the test carries on
// after the failure.
template <class T> T roundTrip(const std::string& body) {
  auto first = decodeJson<T>(body);
  EXPECT_TRUE(first) << body << (first ? "" : first.error->diagnosticLines()[0]);
  if (!first)
    return T{};
  // Going through dumped text makes the encoder's output face the same decoder as the original
  // body. A field lost on encoding shows up here as a failed decode or as unequal records.
  auto second = decodeJson<T>(toJson(*first).dump());
  EXPECT_TRUE(second);
  if (second)
    EXPECT_EQ(*first, *second);
  return *first;
}

const std::string segment =
    R"({"id":"s1","speakerLabel":"Ann","speakerID":"spk1","startMs":0,"endMs":1500,"text":"Hi"})";
const std::string topic =
    R"({"id":"t1","title":"Billing","aliases":[],"summary":["a"],"revision":2,"lastTouchedMs":1500})";
const std::string speaker =
    R"({"id":"spk1","label":"Ann","isOwner":true,"nameSource":"enrolledOwner"})";
// Built from segment, so it must stay below it: constants in one file are initialised in order.
// The evidence ID s1 is that segment's own id.
const std::string insight =
    R"({"id":"i1","kind":"action","topicID":"t1","text":"Fix it","owner":"Bo",
    "due":"Friday","status":"proposed","evidenceSegmentIDs":["s1"],"evidence":[)" +
    segment + R"(],"userLocked":false})";

} // namespace

TEST(MeetingWire, RequestsAndResponsesRoundTrip) {
  roundTrip<MeetingAnalyseRequest>(
      R"({"sessionID":"abc","baseRevision":3,"transcriptWatermarkMs":9000,
      "newSegments":[)" +
      segment + R"(],"contextSegments":[],"topics":[)" + topic + R"(],"speakers":[)" + speaker +
      R"(],"attendeeNames":["Ann"]})");
  roundTrip<MeetingInsightsRequest>(
      R"({"sessionID":"abc","baseRevision":1,"transcriptWatermarkMs":0,
      "newSegments":[],"contextSegments":[],"topics":[],"insights":[)" +
      insight + R"(],"speakers":[]})");
  roundTrip<MeetingQuestionsRequest>(
      R"({"sessionID":"abc","topics":[],"insights":[],"knownProjects":["orvindle"]})");
  // The first op has nothing but its type, which must decode with the other fields unset.
  auto analyse = roundTrip<MeetingAnalyseResponse>(R"({"baseRevision":3,"ops":[
      {"type":"merge_topics"},
      {"type":"assign_segments","topicID":"t1","segmentIDs":[]},
      {"type":"speaker_hint","speakerID":"spk2","name":"Bo","evidenceSegmentID":"s1"}]})");
  // An assertion that ends the test, since the lines below index into ops.
  ASSERT_EQ(analyse.ops.size(), 3u);
  EXPECT_FALSE(analyse.ops[0].topicID || analyse.ops[0].segmentIDs || analyse.ops[0].title);
  EXPECT_EQ(analyse.ops[1].segmentIDs, std::vector<std::string>{}); // empty, not absent
  // Comparing the whole object also proves that unset fields are left out rather than written as
  // null.
  EXPECT_EQ(
      toJson(analyse.ops[2]),
      json::parse(
          R"({"type":"speaker_hint","speakerID":"spk2","name":"Bo","evidenceSegmentID":"s1"})"));
  EXPECT_TRUE(roundTrip<MeetingAnalyseResponse>(R"({"baseRevision":0,"ops":[]})").ops.empty());

  auto insights = roundTrip<MeetingInsightsResponse>(R"({"baseRevision":4,"ops":[
      {"type":"withdraw","insightID":"i1","reason":"dup"},{"type":"upsert","insight":)" +
                                                     insight + "}]}");
  EXPECT_FALSE(insights.ops[0].insight);
  // The 1500 is the endMs of the segment fixture, read back through op, insight and evidence.
  EXPECT_EQ(insights.ops[1].insight->evidence.at(0).endMs, 1500);
  roundTrip<MeetingQuestionsResponse>(R"({"cards":[{"id":"c1","topicID":"t1","task":"Add retry",
      "evidenceSegmentIDs":["s1"],"questions":[{"id":"q1","text":"Touch prod?","isExternalEffect":true}]}]})");
  roundTrip<MeetingFinaliseResponse>(
      R"({"title":"Sync","summary":["a"],"topicOps":[],"insightOps":[]})");

  // Built in code rather than decoded, to see what an unset optional does on encoding: the title
  // key is absent until a title is set.
  MeetingFinaliseRequest finalise{.sessionID = "abc", .durationSeconds = 61};
  auto j = toJson(finalise);
  EXPECT_FALSE(j.contains("title"));
  finalise.title = "Weekly";
  EXPECT_EQ(toJson(finalise)["title"], "Weekly");
  MeetingWireSegment unspoken{"s", "Speaker 1", std::nullopt, 0, 1, "x"};
  EXPECT_FALSE(toJson(unspoken).contains("speakerID"));
  EXPECT_TRUE(toJson(unspoken).contains("speakerLabel"));
}

// Each row holds a body, the error kind, the path and the missing key. For a missing key the path
// names the object that lacks it, empty at the root; for a bad value it leads to the value and the
// key is empty. Array positions count from zero, so ops.0 is the first op.
TEST(MeetingWire, StrictnessFailsTheWholeResponse) {
  expectFailures<MeetingAnalyseResponse>({
      {R"({"baseRevision":1})", Kind::keyNotFound, "", "ops"},
      {R"({"baseRevision":1,"ops":[{"type":"createTopic"}]})", Kind::dataCorrupted, "ops.0.type",
       ""},
      {R"({"baseRevision":1,"ops":[{"topicID":"t"}]})", Kind::keyNotFound, "ops.0", "type"},
  });
  expectFailures<MeetingFinaliseResponse>({
      {R"({"title":"t","summary":[],"topicOps":[]})", Kind::keyNotFound, "", "insightOps"},
      {R"({"title":"t","topicOps":[],"insightOps":[]})", Kind::keyNotFound, "", "summary"},
  });
  // Only the capital P differs from the valid fixture, so this row shows that status values match
  // by case. The 8 is the length of "proposed".
  std::string badInsight = insight;
  badInsight.replace(badInsight.find("proposed"), 8, "Proposed");
  expectFailures<MeetingInsightsResponse>({
      {R"({"baseRevision":1,"ops":[{"type":"upsert","insight":)" + badInsight + "}]}",
       Kind::dataCorrupted, "ops.0.insight.status", ""},
      {R"({"baseRevision":1,"ops":[{"type":"upsert","insight":{"id":"i"}}]})", Kind::keyNotFound,
       "ops.0.insight", "kind"},
  });
  expectFailures<MeetingQuestionsResponse>({
      {R"({"cards":[{"id":"c","topicID":"t","task":"x","evidenceSegmentIDs":[],"questions":[{"id":"q","text":"?"}]}]})",
       Kind::keyNotFound, "cards.0.questions.0", "isExternalEffect"},
  });
  expectFailures<MeetingAnalyseRequest>({
      {R"({"sessionID":"a","baseRevision":1,"transcriptWatermarkMs":0,"newSegments":[],"contextSegments":[],
           "topics":[],"speakers":[{"id":"s","label":"l","isOwner":false,"nameSource":"guess"}],"attendeeNames":[]})",
       Kind::dataCorrupted, "speakers.0.nameSource", ""},
  });
}

// Compares the full text. The backend code appears as given, zero and negative included, and a
// helper message is the whole description, even when empty.
TEST(MeetingLiveError, Descriptions) {
  const std::pair<MeetingLiveError, std::string> cases[] = {
      {MeetingLiveError::staleRevision(4, 3), "Stale topic revision (have 4, response was for 3)."},
      {MeetingLiveError::backend(422, "Topic title cannot be empty on create"),
       "Meeting analysis failed (422): Topic title cannot be empty on create"},
      {MeetingLiveError::backend(0, "Invalid meeting session ID."),
       "Meeting analysis failed (0): Invalid meeting session ID."},
      {MeetingLiveError::backend(-1, "x"), "Meeting analysis failed (-1): x"},
      {MeetingLiveError::helper(""), ""},
      {MeetingLiveError::helper("The helper did not answer."), "The helper did not answer."},
      {MeetingLiveError::notImplemented("Diariser"), "Diariser is not built yet."},
      {MeetingLiveError::helperUnavailable(), "The Orvindle helper is not running."},
  };
  for (const auto& [error, text] : cases)
    EXPECT_EQ(error.description(), text);
  EXPECT_EQ(MeetingLiveError::backend(500, "a"), MeetingLiveError::backend(500, "a"));
  EXPECT_NE(MeetingLiveError::backend(500, "a"), MeetingLiveError::backend(501, "a"));
  // The same text under two kinds must still differ, so equality takes in the kind as well as the
  // message.
  EXPECT_NE(MeetingLiveError::helper("a"), MeetingLiveError::notImplemented("a"));
}
