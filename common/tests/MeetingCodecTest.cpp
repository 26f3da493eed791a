/*
 * Pins the JSON text that the meeting encoder writes and what the decoder accepts back. The tests
 * compare whole strings, so a change in key order, slash escaping, date form or the treatment of
 * absent values shows up at once. Values are encoded through meetingText and read back through the
 * shared decodes helper. Dates are also put straight through MeetingDateCoding::parse, where the
 * refused forms are easier to list.
 */
#include "common/MeetingAnalyseResponse.h"
#include "common/MeetingCalendarFetchRequest.h"
#include "common/MeetingDateCoding.h"
#include "common/MeetingRepoCatalogueRequest.h"
#include "common/MeetingSessionSnapshot.h"
#include "common/tests/MeetingJsonTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

using namespace orv;
using namespace orv::test;
using namespace std::chrono_literals;

namespace {

// A failed encode is recorded and then yields an empty text, so the caller's comparison fails as
// well instead of reading a missing value. EXPECT is used because a fatal ASSERT cannot return
// from a function with a result.
std::string meetingText(const auto& value) {
  auto encoded = meetingJSONEncoder().encode(value);
  EXPECT_TRUE(encoded);
  return encoded ? *encoded.text : "";
}

} // namespace

TEST(MeetingCodec, SnapshotGoldenBytes) {
  MeetingSessionSnapshot snapshot{.sessionID = "s/1", .startedAt = utc(2025, 3, 4, 9, 30, 0)};
  snapshot.phase = MeetingSessionPhase::recording;
  snapshot.segments = {{"s1", MeetingTrack::microphone, 0, 1500, "Hi", {}, std::nullopt, true, 0}};
  snapshot.managedByPanel = true;
  // Keys are sorted and slashes are written as \/. Absent optionals such as title, calendar and
  // the segment's speaker leave no key, while empty lists are written as [].
  EXPECT_EQ(meetingText(snapshot),
            R"({"insightRevision":0,"insights":[],"jobs":[],"managedByPanel":true,)"
            R"("phase":"recording","reviewCards":[],"segments":[{"endMs":1500,"id":"s1",)"
            R"("isFinal":true,"revision":0,"startMs":0,"text":"Hi","track":"microphone",)"
            R"("words":[]}],"sessionID":"s\/1","speakers":[],"startedAt":"2025-03-04T09:30:00Z",)"
            R"("topicRevision":0,"topics":[],"transcriptWatermarkMs":0})");
  EXPECT_EQ(meetingText(MeetingRepoCatalogueRequest{{"/r/a"}}), R"({"roots":["\/r\/a"]})");
  // The escaped form reads back as the same text.
  EXPECT_EQ(decodes<MeetingRepoCatalogueRequest>(R"({"roots":["\/r\/a"]})").roots[0], "/r/a");
}

TEST(MeetingCodec, SpeakerHintWritesOnlyItsKeys) {
  MeetingTopicOp hint{.type = MeetingTopicOp::OpType::speakerHint,
                      .speakerID = "spk2",
                      .name = "Bo",
                      .evidenceSegmentID = "s1"};
  EXPECT_EQ(meetingText(hint),
            R"({"evidenceSegmentID":"s1","name":"Bo","speakerID":"spk2","type":"speaker_hint"})");
  // The JSON name is create_topic; the enumerator's own spelling, createTopic, is refused below.
  auto ops =
      decodes<MeetingAnalyseResponse>(R"({"baseRevision":1,"ops":[{"type":"create_topic"}]})");
  EXPECT_EQ(ops.ops.at(0).type, MeetingTopicOp::OpType::createTopic);
  EXPECT_FALSE(meetingJSONDecoder().decode<MeetingAnalyseResponse>(
      R"({"baseRevision":1,"ops":[{"type":"createTopic"}]})"));
}

TEST(MeetingCodec, DatesAreWholeSecondsInUtc) {
  const auto fractional = utc(2025, 3, 4, 9, 30, 0) + 700ms;
  // The second time is half a second before 1970. Rounding down gives 23:59:59; dropping the
  // fraction toward zero would give 1970-01-01T00:00:00Z.
  MeetingCalendarFetchRequest request{fractional, utc(1969, 12, 31, 23, 59, 59) + 500ms};
  EXPECT_EQ(meetingText(request), R"({"from":"2025-03-04T09:30:00Z","to":"1969-12-31T23:59:59Z"})");
  auto back = decodes<MeetingCalendarFetchRequest>(meetingText(request));
  EXPECT_EQ(back.from, utc(2025, 3, 4, 9, 30, 0)); // truncated, so no longer equal
  EXPECT_NE(back, request);

  // An offset is taken off to reach UTC: 10:30 at +01:00 is 09:30, and 00:00 at -05:30 is 05:30.
  // Whole seconds and a zone are required, T and Z must be upper case, and nothing may follow.
  const std::pair<const char*, std::optional<WallTime>> cases[] = {
      {"2025-03-04T09:30:00Z", utc(2025, 3, 4, 9, 30, 0)},
      {"1970-01-01T00:00:00Z", WallTime()},
      {"2024-02-29T23:59:59Z", utc(2024, 2, 29, 23, 59, 59)},
      {"2025-03-04T10:30:00+01:00", utc(2025, 3, 4, 9, 30, 0)},
      {"2025-03-04T00:00:00-05:30", utc(2025, 3, 4, 5, 30, 0)},
      {"2025-03-04T09:30:00.700Z", std::nullopt},
      {"2025-03-04T09:30:00", std::nullopt},
      {"2025-03-04 09:30:00Z", std::nullopt},
      {"2025-03-04t09:30:00z", std::nullopt},
      {"2025-03-04", std::nullopt},
      {"2025-02-29T00:00:00Z", std::nullopt},
      {"2025-13-01T00:00:00Z", std::nullopt},
      {"2025-03-04T24:00:00Z", std::nullopt},
      {"2025-03-04T09:60:00Z", std::nullopt},
      {"2025-03-04T09:30:60Z", std::nullopt},
      {"2025-03-04T09:30:00+24:00", std::nullopt},
      {"2025-03-04T09:30:00Z ", std::nullopt},
      {"+025-03-04T09:30:00Z", std::nullopt},
      {"9999-12-31T23:59:59Z", std::nullopt}, // beyond what the clock holds
      {"", std::nullopt},
  };
  for (const auto& [text, date] : cases)
    EXPECT_EQ(MeetingDateCoding::parse(text), date) << text;
}

TEST(MeetingCodec, NonFiniteNumbersFailTheEncodeWithTheirPath) {
  // JSON has no form for NaN or infinity, so the encode gives an error instead of text. Its path
  // names the place, with list positions counted from zero; in a bare list it begins with the
  // position, as in 0.score.
  MeetingSessionSnapshot snapshot{.sessionID = "s", .startedAt = utc(2025, 1, 1, 0, 0, 0)};
  snapshot.speakers = {{"spk", MeetingTrack::system, 1, std::nullopt,
                        MeetingSpeakerNameSource::unknown, false, std::nan("")}};
  auto encoded = meetingJSONEncoder().encode(snapshot);
  ASSERT_FALSE(encoded);
  EXPECT_EQ(encoded.error->path, "speakers.0.talkSeconds");

  MeetingRepoCandidate candidate{"/r", "r", {}, std::numeric_limits<double>::infinity()};
  auto list = meetingJSONEncoder().encode(std::vector{candidate});
  ASSERT_FALSE(list);
  EXPECT_EQ(list.error->path, "0.score");
}

TEST(MeetingCodec, EqualStatesEncodeToIdenticalBytes) {
  // Encoders made apart share the shared one's output; key order never depends on insertion.
  MeetingSpeaker speaker{
      "spk", MeetingTrack::microphone, 1, "Ann", MeetingSpeakerNameSource::manual, true, 12.5};
  EXPECT_EQ(*makeMeetingJSONEncoder().encode(speaker).text, meetingText(speaker));
  EXPECT_EQ(meetingText(speaker),
            R"({"displayName":"Ann","id":"spk","isOwner":true,"nameSource":"manual",)"
            R"("ordinal":1,"talkSeconds":12.5,"track":"microphone"})");
}
