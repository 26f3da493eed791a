/*
 * Takes the meeting records through JSON and back, and checks their defaults, refusals, enum
 * names, equality and hashes. The builders at the top make sample records with many fields set,
 * and fullSnapshot nests them so that one value covers the tree. Round trips use the meeting
 * encoder and decoder. The failure tables compare the error's kind, path and missing key, so they
 * fix how a bad document is reported as well as that it is refused. Builders return fresh values,
 * so no test can change another's data.
 */
#include "common/MeetingBackendStatus.h"
#include "common/MeetingCalendarFetchRequest.h"
#include "common/MeetingOnDeviceDigest.h"
#include "common/MeetingRepoCatalogueRequest.h"
#include "common/MeetingSessionSnapshot.h"
#include "common/MeetingSpeakerTurn.h"
#include "common/MeetingTimestamp.h"
#include "common/MeetingTranscriptUpdate.h"
#include "common/tests/MeetingJsonTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <unordered_set>

using namespace orv;
using namespace orv::test;
using Kind = DecodeError::Kind;

namespace {

// isFinal, revision, words and speaker differ from the values a decoder fills in for missing keys
// (true, 0, empty and none). If one were dropped on the way, the round trip would show it.
MeetingTranscriptSegment fullSegment() {
  return {"s1",
          MeetingTrack::system,
          1000,
          2500,
          "Fix the login / signup flow",
          {{"Fix", 1000, 1200}, {"login", 1300, 1600}},
          "spk-system-1",
          false,
          3};
}

// Filled by position, so the order must follow the struct. One question is internal with a yes and
// the other has an external effect with a no, which covers both values of the flag.
MeetingReviewCard fullCard() {
  return {"card-1",
          "t1",
          "Billing",
          "Fix login",
          {"s1"},
          {{"q1", "Touch the DB?", false, MeetingAnswer::yes},
           {"q2", "Email the client?", true, MeetingAnswer::no}},
          {{"/r/billing", "billing", {"bill"}, 0.75}},
          "/r/billing",
          "job-1"};
}

// The times are whole seconds, as the encoder drops fractions and the round trip must give an
// equal value. The job, card and repo named here match those in fullCard.
MeetingAgentJob fullJob() {
  return {"job-1",
          "card-1",
          "/r/billing",
          "meeting/fix-login",
          "/r/billing/.worktrees/fix-login",
          MeetingAgentJobStatus::succeeded,
          {"cloned", "built"},
          "Fixed the login",
          "abc123",
          {},
          utc(2025, 3, 4, 9, 30, 0),
          utc(2025, 3, 4, 9, 41, 7)};
}

MeetingCalendarContext fullCalendar() {
  return {"evt-1",
          "Weekly sync",
          utc(2025, 3, 4, 9, 30, 0),
          utc(2025, 3, 4, 10, 0, 0),
          "https://meet.example.com/abc",
          {{"Ann", "ann@example.com", true}, {"Bo", std::nullopt, false}}};
}

// Ids agree across the records: segment s1 belongs to spk-system-1 and is evidence for t1, the
// insight and the card, and job-1 belongs to card-1. The first speaker has a name and the second
// none, so an optional is tried both ways within one list.
MeetingSessionSnapshot fullSnapshot() {
  MeetingSessionSnapshot s;
  s.sessionID = "session-1";
  s.startedAt = utc(2025, 3, 4, 9, 30, 0);
  s.phase = MeetingSessionPhase::awaitingReview;
  s.title = "Weekly sync";
  s.calendar = fullCalendar();
  s.speakers = {{"spk-mic-owner", MeetingTrack::microphone, 1, "Ann",
                 MeetingSpeakerNameSource::enrolledOwner, true, 61.5},
                {"spk-system-1", MeetingTrack::system, 2, std::nullopt,
                 MeetingSpeakerNameSource::unknown, false, 0}};
  s.segments = {fullSegment()};
  s.topics = {{"t1",
               "Login",
               {"auth"},
               {"Login is broken"},
               {{1000, 2500}},
               {"s1"},
               "billing",
               std::nullopt,
               2},
              {"t2", "Auth", {}, {}, {}, {}, std::nullopt, "t1", 1}};
  s.topicRevision = 4;
  s.insights = {{"i1",
                 MeetingInsightKind::action,
                 "t1",
                 "Fix login",
                 "Bo",
                 "Friday",
                 {"s1"},
                 MeetingInsightStatus::confirmed,
                 2500,
                 1,
                 true}};
  s.insightRevision = 2;
  s.transcriptWatermarkMs = 2500;
  s.reviewCards = {fullCard()};
  s.jobs = {fullJob()};
  s.noteID = "note-9";
  s.managedByPanel = true;
  return s;
}

} // namespace

// The nested records are also sent through on their own, so a failure names the record at fault
// and not just the snapshot around it.
TEST(MeetingRecords, EveryRecordRoundTripsThroughTheMeetingCodec) {
  auto snapshot = fullSnapshot();
  expectMeetingRoundTrip(snapshot);
  expectMeetingRoundTrip(snapshot.segments[0].words[0]);
  expectMeetingRoundTrip(snapshot.segments[0]);
  expectMeetingRoundTrip(snapshot.speakers[0]);
  expectMeetingRoundTrip(snapshot.speakers[1]);
  expectMeetingRoundTrip(snapshot.calendar->attendees[1]);
  expectMeetingRoundTrip(*snapshot.calendar);
  expectMeetingRoundTrip(snapshot.topics[0].episodes[0]);
  expectMeetingRoundTrip(snapshot.topics[0]);
  expectMeetingRoundTrip(snapshot.topics[1]);
  expectMeetingRoundTrip(snapshot.insights[0]);
  expectMeetingRoundTrip(snapshot.reviewCards[0].questions[1]);
  expectMeetingRoundTrip(snapshot.reviewCards[0].repoCandidates[0]);
  expectMeetingRoundTrip(snapshot.reviewCards[0]);
  expectMeetingRoundTrip(snapshot.jobs[0]);
  expectMeetingRoundTrip(MeetingRepoCatalogueRequest{{"/r", "/home/ann/src"}});
  expectMeetingRoundTrip(
      MeetingCalendarFetchRequest{utc(2025, 3, 4, 0, 0, 0), utc(2025, 3, 5, 0, 0, 0)});
  expectMeetingRoundTrip(std::vector<MeetingRepoCandidate>{}); // the catalogue's reply

  // Every optional absent: nothing is written for them, and they read back absent.
  MeetingSessionSnapshot bare{.sessionID = "s", .startedAt = utc(2025, 1, 1, 0, 0, 0)};
  bare.jobs = {{"j",
                "c",
                "/r",
                std::nullopt,
                std::nullopt,
                MeetingAgentJobStatus::queued,
                {},
                std::nullopt,
                std::nullopt,
                {},
                std::nullopt,
                std::nullopt}};
  expectMeetingRoundTrip(bare);
  auto text = *meetingJSONEncoder().encode(bare).text;
  // No text in this snapshot contains the word null, so a match could come only from a null value.
  // Absent optionals must be left out rather than written as null.
  EXPECT_EQ(text.find("null"), std::string::npos) << text;
  for (const char* key : {"title", "calendar", "noteID"})
    EXPECT_FALSE(toJson(bare).contains(key)) << key;
  // Twelve fields less the six unset ones leave id, cardID, repoPath, status, progress and
  // blockers. The two lists are empty but still written; a job without its blockers key does not
  // decode.
  EXPECT_EQ(toJson(bare.jobs[0]).size(), 6u) << toJson(bare.jobs[0]).dump();
}

TEST(MeetingRecords, MinimalObjectsTakeTheirDefaults) {
  auto segment = decodes<MeetingTranscriptSegment>(
      R"({"id":"s","track":"microphone","startMs":0,"endMs":10,"text":"hi"})");
  EXPECT_EQ(segment, (MeetingTranscriptSegment{
                         "s", MeetingTrack::microphone, 0, 10, "hi", {}, std::nullopt, true, 0}));
  // A null on a key that has a default counts as a missing key, so isFinal comes back true here.
  // The explicit false below must survive, or a segment that is not final would load as final.
  EXPECT_TRUE(decodes<MeetingTranscriptSegment>(
                  R"({"id":"s","track":"system","startMs":0,"endMs":1,"text":"","isFinal":null,
                      "words":null,"revision":null})")
                  .isFinal);
  EXPECT_FALSE(decodes<MeetingTranscriptSegment>(
                   R"({"id":"s","track":"system","startMs":0,"endMs":1,"text":"","isFinal":false})")
                   .isFinal);

  auto speaker = decodes<MeetingSpeaker>(R"({"id":"spk","track":"system"})");
  EXPECT_EQ(speaker, (MeetingSpeaker{"spk", MeetingTrack::system, 0, std::nullopt,
                                     MeetingSpeakerNameSource::unknown, false, 0}));
  // Writing it back gives every key but the absent display name.
  auto written = toJson(speaker);
  // Seven fields less displayName: defaults are written out like set values, so the result is
  // longer than the two keys that were read.
  EXPECT_EQ(written.size(), 6u);
  EXPECT_FALSE(written.contains("displayName"));

  auto topic = decodes<MeetingTopic>(R"({"id":"t","title":"Login"})");
  EXPECT_EQ(topic, (MeetingTopic{"t", "Login", {}, {}, {}, {}, std::nullopt, std::nullopt, 0}));

  auto insight = decodes<MeetingInsight>(R"({"id":"i","kind":"decision","text":"Ship it"})");
  EXPECT_EQ(insight, (MeetingInsight{"i",
                                     MeetingInsightKind::decision,
                                     std::nullopt,
                                     "Ship it",
                                     std::nullopt,
                                     std::nullopt,
                                     {},
                                     MeetingInsightStatus::proposed,
                                     0,
                                     0,
                                     false}));

  // Strict records take explicit empty lists.
  auto card = decodes<MeetingReviewCard>(R"({"id":"c","topicID":"t","task":"x",
      "evidenceSegmentIDs":[],"questions":[],"repoCandidates":[]})");
  EXPECT_TRUE(card.questions.empty() && !card.projectName && !card.chosenRepoPath);
  auto job = decodes<MeetingAgentJob>(R"({"id":"j","cardID":"c","repoPath":"/r",
      "status":"blocked","progress":[],"blockers":[],"startedAt":null})");
  // An optional date may be null as well as missing; a date in the wrong form is another matter
  // and fails in the tables below.
  EXPECT_FALSE(job.startedAt);
  EXPECT_EQ(job.status, MeetingAgentJobStatus::blocked);
}

TEST(MeetingRecords, FailingDocumentsFailWholeWithTheirPath) {
  // For a missing key the path names the object that lacks it and the key stands apart: a word
  // without endMs gives words.0 and endMs. For a bad value the path runs to the value itself. The
  // number 0.5 is reported as corrupt data and not as a wrong type, as it is a number but not a
  // whole one; the text "yes" for isFinal is a wrong type.
  expectFailures<MeetingTranscriptSegment>({
      {R"({"id":"s","track":"microphone","startMs":0,"endMs":1})", Kind::keyNotFound, "", "text"},
      {R"({"id":"s","track":"Microphone","startMs":0,"endMs":1,"text":""})", Kind::dataCorrupted,
       "track", ""},
      {R"({"id":"s","track":"system","startMs":0,"endMs":1,"text":"","isFinal":"yes"})",
       Kind::typeMismatch, "isFinal", ""},
      {R"({"id":"s","track":"system","startMs":0,"endMs":1,"text":"","words":[{"text":"a","startMs":0}]})",
       Kind::keyNotFound, "words.0", "endMs"},
      {R"({"id":"s","track":"system","startMs":0.5,"endMs":1,"text":""})", Kind::dataCorrupted,
       "startMs", ""},
  });
  // A default covers a missing key, not a bad value: nameSource and talkSeconds may be left out,
  // but "Manual" and the text "1" are refused.
  expectFailures<MeetingSpeaker>({
      {R"({"id":"spk"})", Kind::keyNotFound, "", "track"},
      {R"({"id":"spk","track":"system","nameSource":"Manual"})", Kind::dataCorrupted, "nameSource",
       ""},
      {R"({"id":"spk","track":"system","talkSeconds":"1"})", Kind::typeMismatch, "talkSeconds", ""},
  });
  expectFailures<MeetingTopic>({
      {R"({"id":"t"})", Kind::keyNotFound, "", "title"},
      {R"({"id":"t","title":"x","episodes":[{"startMs":0}]})", Kind::keyNotFound, "episodes.0",
       "endMs"},
  });
  expectFailures<MeetingInsight>({
      {R"({"id":"i","kind":"action","text":"x","status":"accepted"})", Kind::dataCorrupted,
       "status", ""},
      {R"({"id":"i","text":"x"})", Kind::keyNotFound, "", "kind"},
  });
  // Left open after the last comma, so each row adds its own remaining keys and the closing brace.
  const std::string cardStart = R"({"id":"c","topicID":"t","task":"x","evidenceSegmentIDs":[],)";
  expectFailures<MeetingReviewCard>({
      {cardStart + R"("questions":[]})", Kind::keyNotFound, "", "repoCandidates"},
      {cardStart + R"("repoCandidates":[]})", Kind::keyNotFound, "", "questions"},
      {cardStart +
           R"("questions":[{"id":"q","text":"?","isExternalEffect":false,"answer":"maybe"}],"repoCandidates":[]})",
       Kind::dataCorrupted, "questions.0.answer", ""},
      {cardStart + R"("questions":[],"repoCandidates":[{"path":"/r","name":"r","aliases":[]}]})",
       Kind::keyNotFound, "repoCandidates.0", "score"},
  });
  // Ends without a comma or brace, unlike cardStart: a row adds either the brace alone or a comma
  // and more keys.
  const std::string jobStart =
      R"({"id":"j","cardID":"c","repoPath":"/r","status":"running","progress":[])";
  // The two date rows differ in kind: a number is the wrong type, while a text without the T and
  // the zone is the right type with unusable content.
  expectFailures<MeetingAgentJob>({
      {jobStart + "}", Kind::keyNotFound, "", "blockers"},
      {jobStart + R"(,"blockers":[],"startedAt":1741080600})", Kind::typeMismatch, "startedAt", ""},
      {jobStart + R"(,"blockers":[],"finishedAt":"2025-03-04 09:30:00"})", Kind::dataCorrupted,
       "finishedAt", ""},
      {R"({"id":"j","cardID":"c","repoPath":"/r","status":"done","progress":[],"blockers":[]})",
       Kind::dataCorrupted, "status", ""},
  });
  // The .500Z row fails because the decoder takes whole seconds; cutting a fraction off is done by
  // the encoder alone.
  expectFailures<MeetingCalendarContext>({
      {R"({"eventID":"e","title":"t","start":"2025-03-04T09:30:00Z","end":"2025-03-04T10:00:00Z"})",
       Kind::keyNotFound, "", "attendees"},
      {R"({"eventID":"e","title":"t","start":"2025-03-04T09:30:00.500Z","end":"2025-03-04T10:00:00Z","attendees":[]})",
       Kind::dataCorrupted, "start", ""},
      {R"({"eventID":"e","title":"t","start":"2025-03-04T09:30:00Z","end":"2025-03-04T10:00:00Z","attendees":[{"name":"Ann"}]})",
       Kind::keyNotFound, "attendees.0", "isCurrentUser"},
  });
  expectFailures<MeetingCalendarFetchRequest>({
      {R"({"from":"2025-03-04T00:00:00Z"})", Kind::keyNotFound, "", "to"},
  });
  expectFailures<MeetingRepoCatalogueRequest>({{R"({})", Kind::keyNotFound, "", "roots"}});
}

TEST(MeetingRecords, SnapshotIsStrictButItsNestedRecordsAreLenient) {
  auto snapshot = fullSnapshot();
  // The starting document is valid, and both lambdas below change a copy of it, so each row has a
  // single fault.
  auto json = toJson(snapshot);
  auto without = [&](const char* key) {
    auto j = json;
    j.erase(key);
    return j.dump();
  };
  // The pointer uses slashes where the error path uses dots: /segments/0/track is reported as
  // segments.0.track. Assigning through it replaces one value and leaves the rest as it was.
  auto with = [&](const std::string& pointer, nlohmann::json value) {
    auto j = json;
    j[nlohmann::json::json_pointer(pointer)] = std::move(value);
    return j.dump();
  };
  // A required key set to null gives valueNotFound, apart from the keyNotFound of a missing one.
  // The phase is refused for its z: the accepted spelling is finalising, tried at the end of this
  // test.
  expectFailures<MeetingSessionSnapshot>({
      {without("managedByPanel"), Kind::keyNotFound, "", "managedByPanel"},
      {without("insightRevision"), Kind::keyNotFound, "", "insightRevision"},
      {without("segments"), Kind::keyNotFound, "", "segments"},
      {with("/phase", "finalizing"), Kind::dataCorrupted, "phase", ""},
      {with("/startedAt", 1741080600), Kind::typeMismatch, "startedAt", ""},
      {with("/segments/0/track", "Microphone"), Kind::dataCorrupted, "segments.0.track", ""},
      {with("/reviewCards/0/questions/0/answer", "Yes"), Kind::dataCorrupted,
       "reviewCards.0.questions.0.answer", ""},
      {with("/calendar/attendees/0/isCurrentUser", nullptr), Kind::valueNotFound,
       "calendar.attendees.0.isCurrentUser", ""},
  });
  // A segment without isFinal, and speakers and topics with only their required keys, still load.
  auto lenient = json;
  lenient["segments"][0].erase("isFinal");
  lenient["speakers"] = nlohmann::json::parse(R"([{"id":"spk","track":"system"}])");
  lenient["topics"] = nlohmann::json::parse(R"([{"id":"t","title":"x"}])");
  lenient["insights"] = nlohmann::json::parse(R"([{"id":"i","kind":"action","text":"x"}])");
  auto read = decodes<MeetingSessionSnapshot>(lenient.dump());
  EXPECT_TRUE(read.segments.at(0).isFinal);
  EXPECT_EQ(read.insights.at(0).status, MeetingInsightStatus::proposed);
  EXPECT_EQ(decodes<MeetingSessionSnapshot>(with("/phase", "finalising")).phase,
            MeetingSessionPhase::finalising);
}

TEST(MeetingRecords, EnumerationsUseTheirExactRawValues) {
  // The names are collected in the order allCases gives and compared as lists, so moving, adding
  // or renaming a case fails here. These names stand in the JSON, so text written under a former
  // name would no longer decode.
  auto raws = [](auto cases) {
    std::vector<std::string> out;
    for (auto c : cases)
      out.emplace_back(rawValue(c));
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(raws(allCases<MeetingTrack>()), (V{"microphone", "system"}));
  EXPECT_EQ(raws(allCases<MeetingSessionPhase>()),
            (V{"preparing", "recording", "finalising", "awaitingReview", "running", "completed",
               "interrupted", "failed"}));
  EXPECT_EQ(raws(allCases<MeetingBackendStatus>()), (V{"live", "delayed", "offline"}));
  EXPECT_EQ(raws(allCases<MeetingAnswer>()), (V{"unanswered", "yes", "no"}));
  EXPECT_EQ(raws(allCases<MeetingAgentJobStatus>()),
            (V{"queued", "running", "succeeded", "failed", "cancelled", "blocked"}));
  EXPECT_EQ(decodes<std::vector<MeetingSessionPhase>>(R"(["awaitingReview","finalising"])"),
            (std::vector{MeetingSessionPhase::awaitingReview, MeetingSessionPhase::finalising}));
  // Another case, a short form, a leading space or an index number is not accepted in place of the
  // exact name.
  for (const char* bad : {R"(["Microphone"])", R"(["mic"])", R"([" system"])", "[0]"})
    EXPECT_FALSE(decodeJson<std::vector<MeetingTrack>>(bad)) << bad;
}

TEST(MeetingRecords, EqualityAndHashing) {
  // 0.0 and -0.0 compare equal although their bits differ, and equal values must have equal hashes
  // or a hash set could hold both. A hash taken from the raw bits would break that.
  MeetingRepoCandidate zero{"/r", "r", {}, 0.0};
  MeetingRepoCandidate negativeZero{"/r", "r", {}, -0.0};
  EXPECT_EQ(zero, negativeZero);
  EXPECT_EQ(std::hash<MeetingRepoCandidate>{}(zero),
            std::hash<MeetingRepoCandidate>{}(negativeZero));
  // The first two fall together and the third differs by its alias, which leaves two.
  std::unordered_set<MeetingRepoCandidate> candidates{zero, negativeZero, {"/r", "r", {"x"}, 0}};
  EXPECT_EQ(candidates.size(), 2u);

  std::unordered_set<MeetingAttendee> attendees{
      {"Ann", std::nullopt, false}, {"Ann", std::nullopt, false}, {"Ann", "", false}};
  EXPECT_EQ(attendees.size(), 2u); // an empty address is not no address

  MeetingSpeakerTurn turn{MeetingTrack::system, "S1", 0, 900, std::vector<float>{0.5f}};
  auto other = turn;
  EXPECT_EQ(turn, other);
  // The embedding takes part in equality: a turn without one differs from the same turn with one.
  other.embedding = std::nullopt;
  EXPECT_NE(turn, other);
  EXPECT_EQ(MeetingTranscriptUpdate{fullSegment()}, MeetingTranscriptUpdate{fullSegment()});
  EXPECT_NE((MeetingOnDeviceDigest{"Login", "Broken", {{"Fix", "Bo"}}, {}}),
            (MeetingOnDeviceDigest{"Login", "Broken", {{"Fix", "Ann"}}, {}}));
}

// Milliseconds are cut and not rounded, so 59,999 is still 0:59. Hours appear from 3,600,000 on,
// and minutes then take two digits: 3,723,000 is 3,723 seconds, that is 1 hour, 2 minutes and 3
// seconds, shown as 1:02:03. A negative time is shown as 0:00.
TEST(MeetingTimestamp, ClockText) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0:00"},
      {59'999, "0:59"},
      {60'000, "1:00"},
      {3'599'999, "59:59"},
      {3'600'000, "1:00:00"},
      {3'723'000, "1:02:03"},
      {36'000'000, "10:00:00"},
      {-1'500, "0:00"},
  };
  for (const auto& [ms, text] : cases)
    EXPECT_EQ(formatMeetingTimestamp(ms), text) << ms;
}
