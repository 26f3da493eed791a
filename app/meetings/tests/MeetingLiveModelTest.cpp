/*
 * Sets properties of the live meeting model and then reads back announcement counts, lookups,
 * ordered lists and elapsed time; a last test checks the speaker palette. Small builders fill in
 * segments, topics and insights so that only the fields a test varies can change the outcome. A
 * Counter sees only what happens after it is connected, so it has to be created before the
 * assignments it counts. Each test builds its own model, so no state passes from one test to the
 * next.
 */
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/MeetingSpeakerColor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

using namespace orv;
using namespace std::chrono_literals;

namespace {

// Counts the announcements of one property.
struct Counter {
  int count = 0;
  template <class Property> explicit Counter(Property& property) {
    // The lambda keeps a pointer to this Counter, so the object must stay at one address while the
    // property can announce. The tests declare it as a local after the model and do not copy it.
    property.changed.connect([this] { ++count; });
  }
};

// Fields other than id and text are fixed, so two segments built from the same pair compare equal.
// The test of repeated assignments relies on that.
MeetingTranscriptSegment segment(std::string id, std::string text) {
  return {id, MeetingTrack::system, 0, 1000, text, {}, std::nullopt, true, 0};
}

// canonical is the id of the topic this one was merged into; without it the topic stands for
// itself and ends a chain of links.
MeetingTopic liveTopic(std::string id, std::optional<std::string> canonical = std::nullopt,
                   std::vector<MeetingTopicEpisode> episodes = {}) {
  return {id, "Title " + id, {}, {}, episodes, {}, std::nullopt, canonical, 0};
}

MeetingInsight insight(std::string id, int64_t createdMs, MeetingInsightStatus status) {
  return {id,           MeetingInsightKind::action,
          std::nullopt, id,
          std::nullopt, std::nullopt,
          {},           status,
          createdMs,    0,
          false};
}

// Reduces a list to its ids in list order, so one comparison checks both which items are present
// and how they are sorted.
std::vector<std::string> ids(const auto& list) {
  std::vector<std::string> out;
  for (const auto& item : list)
    out.push_back(item.id);
  return out;
}

} // namespace

TEST(MeetingLiveModel, AnnouncesOnlyRealChanges) {
  MeetingLiveModel model;
  Counter segments(model.segments);
  model.segments.set({segment("s1", "hello"), segment("s2", "there")});
  EXPECT_EQ(segments.count, 1);
  // A new vector with equal contents is no change: the comparison goes by value, and the count
  // stays at 1.
  model.segments.set({segment("s1", "hello"), segment("s2", "there")});
  EXPECT_EQ(segments.count, 1);
  model.segments.set({segment("s1", "hello"), segment("s2", "there!")});
  EXPECT_EQ(segments.count, 2);

  Counter progress(model.finalisingProgress);
  // Setting 0.0 is silent because the property already holds it. Of the three assignments only the
  // first 0.5 counts.
  model.finalisingProgress.set(0.0);
  model.finalisingProgress.set(0.5);
  model.finalisingProgress.set(0.5);
  EXPECT_EQ(progress.count, 1);
  // NaN is not equal to itself, so each of the two assignments counts as a change and the total
  // goes from 1 to 3.
  model.finalisingProgress.set(NAN);
  model.finalisingProgress.set(NAN);
  EXPECT_EQ(progress.count, 3);

  Counter started(model.startedAt);
  model.startedAt.set(WallTime(1s));
  model.startedAt.set(WallTime(1s));
  // Clearing the value is a change as well: one announcement for the first time set, none for its
  // repeat, one for the reset.
  model.startedAt.set(std::nullopt);
  EXPECT_EQ(started.count, 2);

  // Pictures compare by identity, not by content.
  Counter avatars(model.avatars);
  auto image = std::make_shared<const QImage>(4, 4, QImage::Format_RGB32);
  model.avatars.set({{"spk", image}});
  model.avatars.set({{"spk", image}});
  model.avatars.set({{"spk", std::make_shared<const QImage>(*image)}});
  EXPECT_EQ(avatars.count, 2);
}

TEST(MeetingLiveModel, CallbacksAnnounceEveryAssignment) {
  MeetingLiveModel model;
  Counter rename(model.onRenameSpeaker);
  std::vector<std::string> renamed;
  auto callback = [&](const std::string& id, const std::string& name) {
    renamed.push_back(id + "=" + name);
  };
  model.onRenameSpeaker.set(callback);
  model.onRenameSpeaker.set(callback);
  EXPECT_EQ(rename.count, 2);
  model.onRenameSpeaker("spk", "Ann");
  // A single entry shows that the second assignment replaced the first callback and did not add
  // another one.
  EXPECT_EQ(renamed, std::vector<std::string>{"spk=Ann"});
  model.onStopMeeting(); // unset: nothing happens
}

TEST(MeetingLiveModel, SpeakerAndSegmentLookups) {
  MeetingLiveModel model;
  MeetingSpeaker first{
      "spk", MeetingTrack::system, 1, "First", MeetingSpeakerNameSource::manual, false, 0};
  // Both speakers keep the id "spk" and differ in name, so the lookup shows that the first entry
  // in the list wins.
  auto second = first;
  second.displayName = "Second";
  model.speakers.set({first, second});
  EXPECT_EQ(model.speaker("spk")->displayName, "First");
  EXPECT_FALSE(model.speaker(std::nullopt));
  EXPECT_FALSE(model.speaker("nobody"));
  model.segments.set({segment("s1", "a"), segment("s2", "b")});
  EXPECT_EQ(model.segment("s2")->text, "b");
  EXPECT_FALSE(model.segment("s3"));
}

TEST(MeetingLiveModel, CanonicalTopicFollowsAtMostSevenLinks) {
  MeetingLiveModel model;
  // chain(3) gives c0 to c1 to c2, where c2 has no link and so is the canonical topic.
  auto chain = [](int length) {
    std::vector<MeetingTopic> topics;
    for (int i = 0; i < length; ++i)
      topics.push_back(
          liveTopic("c" + std::to_string(i),
                i + 1 < length ? std::optional("c" + std::to_string(i + 1)) : std::nullopt));
    return topics;
  };
  struct Case {
    const char* name;
    std::vector<MeetingTopic> topics;
    std::optional<std::string> id;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"not merged", {liveTopic("a")}, "a", "a"},
      {"chain", {liveTopic("a", "b"), liveTopic("b", "c"), liveTopic("c")}, "a", "c"},
      {"loop", {liveTopic("a", "b"), liveTopic("b", "a")}, "a", std::nullopt},
      {"link to nothing", {liveTopic("a", "gone")}, "a", std::nullopt},
      {"unknown id", {liveTopic("a")}, "zzz", std::nullopt},
      {"no id", {liveTopic("a")}, std::nullopt, std::nullopt},
      {"eight topics, seven links", chain(8), "c0", "c7"},
      {"nine topics, eight links", chain(9), "c0", std::nullopt},
      {"nine topics from the second", chain(9), "c1", "c8"},
  };
  for (const auto& c : cases) {
    model.topics.set(c.topics);
    // The limit counts links from the requested topic. In chain(9), c0 needs eight links to reach
    // c8 and gets nothing, while c1 needs seven and arrives. The loop finds no topic without a
    // link, so it also gives nothing.
    auto found = model.canonicalTopic(c.id);
    EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.expected) << c.name;
  }
}

TEST(MeetingLiveModel, ActiveTopicsAndInsightsOrder) {
  MeetingLiveModel model;
  model.topics.set({liveTopic("five", std::nullopt, {{0, 1000}, {4000, 5000}}), liveTopic("none"),
                    liveTopic("merged", "five", {{0, 99999}}), liveTopic("nine", std::nullopt, {{0, 9000}}),
                    liveTopic("none2"), liveTopic("nine2", std::nullopt, {{100, 9000}})});
  // "merged" is left out in spite of its long episode, because it links to another topic. Topics
  // whose last episode ends at 9000 precede the one ending at 5000, and those without episodes
  // come last. "none" and "none2" keep their input order.
  EXPECT_EQ(ids(model.activeTopics()),
            (std::vector<std::string>{"nine", "nine2", "five", "none", "none2"}));

  model.insights.set({insight("old", 100, MeetingInsightStatus::confirmed),
                      insight("gone", 900, MeetingInsightStatus::withdrawn),
                      insight("new", 500, MeetingInsightStatus::proposed),
                      insight("old2", 100, MeetingInsightStatus::changed)});
  // The withdrawn insight is dropped although it is the newest. The rest run from newest to
  // oldest, and the two created at 100 keep their input order.
  EXPECT_EQ(ids(model.activeInsights()), (std::vector<std::string>{"new", "old", "old2"}));
}

TEST(MeetingLiveModel, ElapsedMilliseconds) {
  MeetingLiveModel model;
  const WallTime start = WallTime(1'741'080'600s);
  EXPECT_EQ(model.elapsedMs(start + 5s), 0); // no start yet
  model.startedAt.set(start);
  // A time before the start gives 0, not -3000.
  EXPECT_EQ(model.elapsedMs(start - 3s), 0);
  EXPECT_EQ(model.elapsedMs(start + 1500ms), 1500);
  EXPECT_EQ(model.elapsedMs(start + 1500ms + 999us), 1500); // truncated
  // Dates far apart do not overflow the clock's own count.
  model.startedAt.set(WallTime::min());
  // The bound is 500 years of 365 days, 15,768,000,000,000 ms; int64_t(500) keeps that product in
  // 64 bits. The span from min to max is about twice the largest signed count, so subtracting in
  // the clock's own unit would overflow before any conversion.
  EXPECT_GT(model.elapsedMs(WallTime::max()), int64_t(500) * 365 * 24 * 3600 * 1000);
}

TEST(MeetingSpeakerColor, OwnerAndGuestPalette) {
  // Guests cycle through five colours from ordinal 1: 6 gives (6 - 1) % 5 = 0, the first colour
  // again, and 10 gives the fifth. Ordinals below 1 get the first colour, and INT64_MIN must be
  // caught before 1 is subtracted, or that would overflow. The owner's colour does not depend on
  // the ordinal.
  const std::tuple<bool, int64_t, const char*> cases[] = {
      {false, 0, "#60A5FA"},         {false, 1, "#60A5FA"},         {false, 2, "#F472B6"},
      {false, 3, "#FBBF24"},         {false, 4, "#34D399"},         {false, 5, "#A78BFA"},
      {false, 6, "#60A5FA"},         {false, -3, "#60A5FA"},        {false, 7, "#F472B6"},
      {false, 10, "#A78BFA"},        {true, 1, "#A3E635"},          {true, 7, "#A3E635"},
      {false, INT64_MIN, "#60A5FA"}, {false, INT64_MAX, "#F472B6"},
  };
  for (const auto& [owner, ordinal, hex] : cases) {
    auto color = meetingSpeakerColor(owner, ordinal);
    EXPECT_EQ(color.name().toUpper().toStdString(), hex) << owner << " " << ordinal;
    // name() leaves out the alpha channel, so opacity needs its own check.
    EXPECT_EQ(color.alpha(), 255);
  }
}
