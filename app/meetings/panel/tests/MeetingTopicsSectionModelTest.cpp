/*
 * Checks the order, texts and expansion state that the topics section shows for a set of topics.
 * Most of the calls are static and work from a live model or a single topic, so they carry nothing
 * over; only expansion lives in a section object. The list from shownTopics is handed back to
 * isLiveActive, which judges a topic by its place in that list and by the model's phase.
 */
#include "app/meetings/panel/MeetingTopicsSectionModel.h"
#include "app/meetings/MeetingLiveModel.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Episodes are pairs of start and end in milliseconds. A canonical ID marks the topic as merged
// into the one it names.
MeetingTopic topicWith(std::string id, std::vector<MeetingTopicEpisode> episodes,
                       std::vector<std::string> segmentIDs = {},
                       std::optional<std::string> canonical = std::nullopt) {
  MeetingTopic t;
  t.id = id;
  t.title = "Topic " + id;
  t.episodes = std::move(episodes);
  t.segmentIDs = std::move(segmentIDs);
  t.canonicalID = std::move(canonical);
  return t;
}

// Cuts topics down to their IDs, so an order can be compared as one list.
std::vector<std::string> topicIDs(const std::vector<MeetingTopic>& topics) {
  std::vector<std::string> out;
  for (const auto& t : topics)
    out.push_back(t.id);
  return out;
}

} // namespace

TEST(MeetingTopicsSectionModel, ShowsActiveTopicsLatestFirstAndMarksTheTopOneLive) {
  MeetingLiveModel model;
  // Topics are ordered by the end of their last episode: b 90'000, c and c2 60'000, a 30'000. The
  // two that tie come out in the order they went in, and "none", without episodes, goes last.
  // "merged" ends latest of all but is left out because it has a canonical ID.
  model.topics.set({topicWith("a", {{0, 30'000}}), topicWith("none", {}),
                    topicWith("b", {{0, 90'000}}), topicWith("merged", {{0, 99'000}}, {}, "b"),
                    topicWith("c", {{0, 10'000}, {40'000, 60'000}}),
                    topicWith("c2", {{0, 60'000}})});
  const auto shown = MeetingTopicsSectionModel::shownTopics(model);
  EXPECT_EQ(topicIDs(shown), (std::vector<std::string>{"b", "c", "c2", "a", "none"}));

  // Being on top is not enough to be live: the same topic in the same list stops being live once
  // the phase moves from recording to finalising.
  model.phase.set(MeetingSessionPhase::recording);
  EXPECT_TRUE(MeetingTopicsSectionModel::isLiveActive(model, shown, shown[0]));
  EXPECT_FALSE(MeetingTopicsSectionModel::isLiveActive(model, shown, shown[1]));
  model.phase.set(MeetingSessionPhase::finalising);
  EXPECT_FALSE(MeetingTopicsSectionModel::isLiveActive(model, shown, shown[0]));
}

TEST(MeetingTopicsSectionModel, CountsLinesAndActionsOfATopic) {
  MeetingLiveModel model;
  auto insightOf = [](std::string topic, MeetingInsightKind kind, MeetingInsightStatus status) {
    MeetingInsight i;
    i.topicID = std::move(topic);
    i.kind = kind;
    i.status = status;
    return i;
  };
  // Three insights belong to t but its count is 2, so belonging to the topic is not enough to be
  // counted.
  model.insights.set({insightOf("t", MeetingInsightKind::action, MeetingInsightStatus::proposed),
                      insightOf("t", MeetingInsightKind::decision, MeetingInsightStatus::confirmed),
                      insightOf("t", MeetingInsightKind::action, MeetingInsightStatus::withdrawn),
                      insightOf("u", MeetingInsightKind::action, MeetingInsightStatus::proposed)});
  EXPECT_EQ(MeetingTopicsSectionModel::actionCountText(model, topicWith("t", {})), "2 actions");
  EXPECT_EQ(MeetingTopicsSectionModel::actionCountText(model, topicWith("u", {})), "1 action");
  EXPECT_EQ(MeetingTopicsSectionModel::actionCountText(model, topicWith("v", {})), "0 actions");
  // The line count needs no model: it is the number of segment IDs in the topic. Only one takes
  // the singular; zero reads "0 lines".
  EXPECT_EQ(MeetingTopicsSectionModel::lineCountText(topicWith("t", {}, {"s1"})), "1 line");
  EXPECT_EQ(MeetingTopicsSectionModel::lineCountText(topicWith("t", {})), "0 lines");
  EXPECT_EQ(MeetingTopicsSectionModel::lineCountText(topicWith("t", {}, {"s1", "s2"})), "2 lines");
}

TEST(MeetingTopicsSectionModel, TitleTimeAndReturnChips) {
  std::vector<MeetingTopicEpisode> seven;
  // Episode i starts at i times 100 seconds and lasts 50, so the second one runs from 1:40 to
  // 2:30.
  for (int i = 0; i < 7; ++i)
    seven.push_back({i * 100'000, i * 100'000 + 50'000});
  // The time is the start of the last episode: 300'000 ms gives "5:00". Chips need at least two
  // episodes. Four ranges are shown at most and the rest becomes a number, so five episodes end in
  // "+1" and seven in "+3".
  struct Case {
    std::vector<MeetingTopicEpisode> episodes;
    std::string time;
    std::vector<std::string> chips;
  } cases[] = {
      {{}, "", {}},
      {{{65'000, 220'000}}, "1:05", {}},
      {{{65'000, 220'000}, {300'000, 360'000}},
       "5:00",
       {"Came back", "1:05 to 3:40", "5:00 to 6:00"}},
      {{seven.begin(), seven.begin() + 5},
       "6:40",
       {"Came back", "0:00 to 0:50", "1:40 to 2:30", "3:20 to 4:10", "5:00 to 5:50", "+1"}},
      {seven,
       "10:00",
       {"Came back", "0:00 to 0:50", "1:40 to 2:30", "3:20 to 4:10", "5:00 to 5:50", "+3"}},
  };
  for (const auto& c : cases) {
    const auto topic = topicWith("t", c.episodes);
    EXPECT_EQ(MeetingTopicsSectionModel::lastPickedUpText(topic), c.time);
    EXPECT_EQ(MeetingTopicsSectionModel::returnChips(topic), c.chips) << c.episodes.size();
  }
  auto summarised = topicWith("t", {});
  // The first three lines are kept and the others are dropped without a marker.
  summarised.summary = {"one", "two", "three", "four", "five"};
  EXPECT_EQ(MeetingTopicsSectionModel::summaryLines(summarised),
            (std::vector<std::string>{"one", "two", "three"}));
}

TEST(MeetingTopicsSectionModel, ExcerptTakesTheLastThreeFoundSegmentsAndJumpsToTheLastID) {
  MeetingLiveModel model;
  MeetingSpeaker owner;
  owner.id = "me";
  owner.isOwner = true;
  owner.ordinal = 1;
  model.speakers.set({owner});
  auto seg = [](std::string id, std::optional<std::string> speaker) {
    MeetingTranscriptSegment s;
    s.id = std::move(id);
    s.speakerID = std::move(speaker);
    return s;
  };
  model.segments.set(
      {seg("s1", "me"), seg("s2", "me"), seg("s3", "ghost"), seg("s5", std::nullopt)});
  // The last three IDs are cut off first and looked up afterwards: s3, s4-missing and s5 give two
  // lines, and s2 does not move up to fill the gap.
  const auto topic = topicWith("t", {}, {"s1", "s2", "s3", "s4-missing", "s5"});
  const auto lines = MeetingTopicsSectionModel::excerpt(model, topic);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].segment.id, "s3");
  // A speaker ID the model does not know is shown as it is, while a segment without a speaker gets
  // the word "Speaker".
  EXPECT_EQ(lines[0].speakerName, "ghost");
  EXPECT_EQ(lines[0].speakerColor, QColor("#60A5FA"));
  EXPECT_EQ(lines[1].speakerName, "Speaker");
  EXPECT_EQ(MeetingTopicsSectionModel::jumpTarget(topic), "s5");

  const auto mine = MeetingTopicsSectionModel::excerpt(model, topicWith("m", {}, {"s1"}));
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].speakerName, "You");
  EXPECT_EQ(mine[0].speakerColor, QColor("#A3E635"));

  // The jump target is the topic's last ID with no lookup, so it can name a segment that the model
  // does not hold.
  const auto missingLast = topicWith("x", {}, {"s1", "gone"});
  EXPECT_EQ(MeetingTopicsSectionModel::jumpTarget(missingLast), "gone");
  EXPECT_EQ(MeetingTopicsSectionModel::jumpTarget(topicWith("y", {})), std::nullopt);
  EXPECT_TRUE(MeetingTopicsSectionModel::excerpt(model, topicWith("y", {})).empty());
}

// Expansion is kept by topic ID in the section object and is not tied to a model, so a topic need
// not exist to be expanded. Each ID toggles on its own.
TEST(MeetingTopicsSectionModel, ExpansionTogglesAndOutlivesTheTopic) {
  MeetingTopicsSectionModel section;
  EXPECT_FALSE(section.isExpanded("a"));
  section.toggleExpand("a");
  section.toggleExpand("b");
  EXPECT_TRUE(section.isExpanded("a"));
  section.toggleExpand("a");
  EXPECT_FALSE(section.isExpanded("a"));
  EXPECT_TRUE(section.isExpanded("b"));
  EXPECT_FALSE(MeetingTopicsSectionModel().isExpanded("b")); // a new showing starts collapsed
}
