/*
 * Feeds speaker turns one at a time into a resolver and checks the speaker ID returned for each,
 * then the names the resolver settles on. A turn can be recognised by the owner's voice, by a
 * label already seen on its track or by a voice close to a known speaker's centroid; otherwise it
 * opens a new speaker. Names come from the calendar, the roster or a hint, and one is assigned
 * without a hint only when a single candidate fits a single unnamed remote speaker. The resolver
 * keeps state between calls, so the order of the turns in each test matters.
 */
#include "app/meetings/MeetingSpeakerIdentityResolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orv;

namespace {

using Vec = std::vector<float>;
using Source = MeetingSpeakerNameSource;

MeetingSpeakerTurn mic(std::string label, std::optional<Vec> embedding = std::nullopt) {
  return {MeetingTrack::microphone, std::move(label), 0, 1000, std::move(embedding)};
}
MeetingSpeakerTurn sys(std::string label, std::optional<Vec> embedding = std::nullopt) {
  return {MeetingTrack::system, std::move(label), 0, 1000, std::move(embedding)};
}
MeetingAttendee person(std::string name, bool me = false) {
  return {std::move(name), {}, me};
}

// These vectors share length five, since vectors of different lengths compare as 0 and could not
// match.
const Vec owner{1, 0, 0, 0, 0};
// Cosine exactly 9/20 = 0.45 and 18/25 = 0.72 to `owner` (integer norms 20 and 25).
const Vec at045{9, 17, 5, 2, 1};
const Vec at072{18, 16, 5, 4, 2};
// Both guests are at right angles to `owner` and to each other, so their cosine is 0, below both
// the 0.45 and the 0.72 limit.
const Vec guestA{0, 1, 0, 0, 0};
const Vec guestB{0, 0, 1, 0, 0};

// An unknown ID throws, so a missing speaker fails the test with its ID in the message.
const MeetingSpeaker& find(const MeetingSpeakerIdentityResolver& r, const std::string& id) {
  for (const auto& s : r.speakers())
    if (s.id == id)
      return s;
  throw std::runtime_error("no speaker " + id);
}

TEST(SpeakerVectors, CosineAndUnitVectorEdges) {
  using R = MeetingSpeakerIdentityResolver;
  // Empty, unequal and zero-length vectors have no meaningful angle; they give 0 instead of a NaN
  // from dividing by zero, and so never reach a matching limit.
  EXPECT_EQ(R::cosineSimilarity({}, {}), 0);
  EXPECT_EQ(R::cosineSimilarity({1, 0}, {1, 0, 0}), 0);
  EXPECT_EQ(R::cosineSimilarity({0, 0}, {1, 0}), 0);
  // Exact float equality matters here, because later tests rely on these two values landing
  // precisely on the limits.
  EXPECT_EQ(R::cosineSimilarity(owner, at045), 0.45f);
  EXPECT_EQ(R::cosineSimilarity(owner, at072), 0.72f);
  EXPECT_EQ(R::unitVector({0, 0}), (Vec{0, 0}));
  EXPECT_EQ(R::unitVector({3, 4}), (Vec{0.6f, 0.8f}));
}

// Without an owner embedding there is nothing to compare with, so even a guest's voice on the
// microphone counts as the owner. With one, a missing embedding still means the owner, but an
// empty or differently sized vector scores 0 and makes a guest.
TEST(SpeakerIdentity, MicrophoneTurnsAndTheOwner) {
  {
    MeetingSpeakerIdentityResolver r(std::nullopt, {}, {});
    EXPECT_EQ(r.resolve(mic("a", guestA)), "spk-mic-owner");
    EXPECT_TRUE(r.speakers().empty());
  }
  MeetingSpeakerIdentityResolver r(owner, {}, {});
  EXPECT_EQ(r.resolve(mic("a")), "spk-mic-owner") << "no embedding";
  EXPECT_EQ(r.resolve(mic("a", at045)), "spk-mic-owner") << "exactly 0.45";
  EXPECT_TRUE(r.speakers().empty()) << "owner turns leave no trace";
  EXPECT_EQ(r.resolve(mic("a", Vec{})), "spk-microphone-1") << "empty embedding is a guest";
  EXPECT_EQ(r.resolve(mic("b", Vec{1, 0})), "spk-microphone-2") << "other length is a guest";
  EXPECT_EQ(r.resolve(mic("c", guestA)), "spk-microphone-3");
  // A mapped label still yields the owner when the voice is the owner's.
  EXPECT_EQ(r.resolve(mic("c", owner)), "spk-mic-owner");
  // The label decides before the centroids do: this voice has cosine 0 to the earlier "c" voice,
  // yet the turn stays with speaker 3.
  EXPECT_EQ(r.resolve(mic("c", guestB)), "spk-microphone-3");
  EXPECT_EQ(r.speakers().size(), 3u);
}

TEST(SpeakerIdentity, CentroidMatchingStaysWithinItsTrack) {
  // The enrolled voice is the fifth axis, so `owner` scores 0 against it and at072 scores 2/25 =
  // 0.08. Both stay under 0.45 and are treated as guests, which leaves the 0.72 centroid limit to
  // decide.
  MeetingSpeakerIdentityResolver r(Vec{0, 0, 0, 0, 1}, {}, {});
  EXPECT_EQ(r.resolve(mic("x", owner)), "spk-microphone-1");
  EXPECT_EQ(r.resolve(mic("y", at072)), "spk-microphone-1") << "exactly 0.72 matches";
  EXPECT_EQ(r.resolve(sys("x", owner)), "spk-system-1") << "other track never matched";
  EXPECT_EQ(r.resolve(sys("z", guestA)), "spk-system-2");
  EXPECT_EQ(r.resolve(sys("w", guestA)), "spk-system-2");
  EXPECT_EQ(r.resolve(sys("x")), "spk-system-1") << "same label, same track";
  // One ordinal counter across both tracks.
  std::vector<int64_t> ordinals;
  // IDs count within a track while ordinals run on: microphone-1 has ordinal 1, system-1 has 2 and
  // system-2 has 3.
  for (const auto& s : r.speakers())
    ordinals.push_back(s.ordinal);
  EXPECT_EQ(ordinals, (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(find(r, "spk-microphone-1").track, MeetingTrack::microphone);
  EXPECT_EQ(find(r, "spk-system-2").nameSource, Source::unknown);
}

TEST(SpeakerIdentity, BestMatchAndTies) {
  MeetingSpeakerIdentityResolver tie(std::nullopt, {}, {});
  EXPECT_EQ(tie.resolve(sys("a", Vec{1, 0, 1})), "spk-system-1");
  EXPECT_EQ(tie.resolve(sys("b", Vec{0, 1, 1})), "spk-system-2"); // 0.5 apart
  // The cosine to both speakers is 3/√12, about 0.87, so only the ordinal can decide.
  EXPECT_EQ(tie.resolve(sys("c", Vec{1, 1, 2})), "spk-system-1") << "equal: lower ordinal";

  MeetingSpeakerIdentityResolver best(std::nullopt, {}, {});
  best.resolve(sys("a", Vec{1, 0.5f}));
  // "b" first arrives without an embedding on purpose. Its vector has cosine 1/1.25 = 0.8 to the
  // one from "a", so sending it at once would have joined speaker 1. With the label already bound,
  // the next turn just supplies the centroid.
  EXPECT_EQ(best.resolve(sys("b")), "spk-system-2");
  best.resolve(sys("b", Vec{0.5f, 1}));
  // Both speakers pass 0.72, with about 0.84 for the first and 0.997 for the second, so stopping
  // at the first match would give the wrong ID.
  EXPECT_EQ(best.resolve(sys("c", Vec{0.6f, 1})), "spk-system-2") << "closer, though later";
  EXPECT_EQ(best.resolve(sys("d", Vec{-1, -1})), "spk-system-3") << "below 0.72: new";
}

TEST(SpeakerIdentity, CentroidsFromLaterTurnsAndOfOneLengthOnly) {
  MeetingSpeakerIdentityResolver r(std::nullopt, {}, {});
  EXPECT_EQ(r.resolve(sys("a")), "spk-system-1");
  EXPECT_EQ(r.resolve(sys("b")), "spk-system-2") << "no embedding, new label: new speaker";
  EXPECT_EQ(r.resolve(sys("c", guestA)), "spk-system-3") << "speakers without centroid never match";
  EXPECT_EQ(r.resolve(sys("a", guestB)), "spk-system-1");
  EXPECT_EQ(r.resolve(sys("d", guestB)), "spk-system-1") << "centroid from the later turn";
  // A vector of another length leaves the centroid as it was.
  r.resolve(sys("a", Vec{5, 5}));
  // Had the two-element vector replaced the centroid, this turn would compare as 0 and open a new
  // speaker.
  EXPECT_EQ(r.resolve(sys("e", guestB)), "spk-system-1");
}

// The attendee marked as the owner is no candidate, which leaves one name for one remote speaker,
// stored trimmed. Once it is used, the second speaker has no candidate and stays unnamed.
TEST(SpeakerIdentity, CalendarNamesTheOnlyRemoteSpeaker) {
  MeetingSpeakerIdentityResolver r(std::nullopt,
                                   {person("Ann Owner", true), person("  Bea Stone ")}, {});
  r.resolve(sys("a"));
  EXPECT_EQ(find(r, "spk-system-1").displayName, "Bea Stone");
  EXPECT_EQ(find(r, "spk-system-1").nameSource, Source::calendar);
  r.resolve(sys("b"));
  EXPECT_EQ(find(r, "spk-system-2").displayName, std::nullopt);
  r.resolve(mic("c", guestA)); // no owner embedding: owner
  EXPECT_EQ(r.speakers().size(), 2u);
}

TEST(SpeakerIdentity, AHintLetsTheCalendarNameTheOther) {
  MeetingSpeakerIdentityResolver r(
      std::nullopt, {person("Ann Owner", true), person("Bea Stone"), person("Cal Reed")}, {});
  r.resolve(sys("a"));
  r.resolve(sys("b"));
  EXPECT_FALSE(find(r, "spk-system-1").displayName);
  EXPECT_FALSE(find(r, "spk-system-2").displayName);
  // The hint matches a first name regardless of case and is stored trimmed but otherwise as given.
  // It also uses up that attendee, leaving one candidate for the other speaker, who is then named
  // without a further turn.
  r.applySpeakerHint("spk-system-2", " bea ");
  EXPECT_EQ(find(r, "spk-system-2").displayName, "bea");
  EXPECT_EQ(find(r, "spk-system-2").nameSource, Source::mention);
  EXPECT_EQ(find(r, "spk-system-1").displayName, "Cal Reed");
  EXPECT_EQ(find(r, "spk-system-1").nameSource, Source::calendar);
}

// The first roster entry shares the owner's first name, the second is blank and the fourth repeats
// the third's first name ignoring case, so one candidate remains.
TEST(SpeakerIdentity, RosterSkipsTheOwnerAndRepeatedFirstNames) {
  MeetingSpeakerIdentityResolver r(std::nullopt, {person("Ann Owner", true)},
                                   {"ann Other", "  ", "Dan One", "dan Two"});
  r.resolve(sys("a"));
  EXPECT_EQ(find(r, "spk-system-1").displayName, "Dan One");
  EXPECT_EQ(find(r, "spk-system-1").nameSource, Source::roster);

  MeetingSpeakerIdentityResolver two(std::nullopt, {}, {"Eve A", "Fay B"});
  two.resolve(sys("a"));
  EXPECT_FALSE(find(two, "spk-system-1").displayName) << "two candidates name nobody";
}

TEST(SpeakerIdentity, HintsThatAreIgnored) {
  MeetingSpeakerIdentityResolver r(std::nullopt, {person("Ann Owner", true), person("Bea Stone")},
                                   {"Gil Marsh", "Hal Byrne"});
  r.resolve(sys("a")); // named Bea Stone from the calendar
  r.resolve(sys("b"));
  r.resolve(sys("c"));
  r.applySpeakerHint("spk-system-1", "Gil");
  EXPECT_EQ(find(r, "spk-system-1").displayName, "Bea Stone") << "calendar names stay";
  r.applySpeakerHint("spk-system-2", "Zed");
  EXPECT_FALSE(find(r, "spk-system-2").displayName) << "unknown first name";
  r.applySpeakerHint("spk-system-2", "bea Other");
  EXPECT_FALSE(find(r, "spk-system-2").displayName) << "first name taken";
  // An unknown speaker ID and a blank name are both ignored without an exception, and the check
  // after them covers the pair.
  r.applySpeakerHint("spk-system-9", "Gil");
  r.applySpeakerHint("spk-system-2", "   ");
  EXPECT_FALSE(find(r, "spk-system-2").displayName);
  r.applySpeakerHint("spk-system-2", "Gil");
  EXPECT_EQ(find(r, "spk-system-2").displayName, "Gil");
  r.applySpeakerHint("spk-system-2", "Gil Marsh"); // repeating is allowed, and mention is replaced
  EXPECT_EQ(find(r, "spk-system-2").displayName, "Gil Marsh");
  // The last unnamed remote speaker gets the last roster candidate.
  EXPECT_EQ(find(r, "spk-system-3").displayName, "Hal Byrne");
  EXPECT_EQ(find(r, "spk-system-3").nameSource, Source::roster);
}

// The first word ends at any of these kinds of whitespace, text without a word gives no name, and
// a multibyte first letter comes through intact.
TEST(SpeakerIdentity, GivenName) {
  using R = MeetingSpeakerIdentityResolver;
  EXPECT_EQ(R::givenName("  Ann\tMarie Owner "), "Ann");
  EXPECT_EQ(R::givenName(" \n "), std::nullopt);
  EXPECT_EQ(R::givenName("Émile"), "Émile");
}

} // namespace
