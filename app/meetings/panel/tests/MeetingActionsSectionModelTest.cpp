/*
 * Checks how insights become the cards of two groups, and how one card is edited. The section
 * model's functions are called statically on a live model that the test fills through its
 * observable lists, so a case is set up by replacing a list and calling again. The reveal test
 * adds a notification center on a manual clock and records events in order. The edit test drives
 * one card object through begin, commit and cancel, with a lambda collecting what would be sent.
 */
#include "app/meetings/panel/MeetingActionsSectionModel.h"
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/MeetingInsightEdit.h"
#include "base/ManualClock.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Insights start as proposed unless a status is given. The text is derived from the ID, which lets
// the edit test expect "Insight i1".
MeetingInsight actionInsight(std::string id, MeetingInsightKind kind, int64_t createdMs,
                             MeetingInsightStatus status = MeetingInsightStatus::proposed) {
  MeetingInsight i;
  i.id = std::move(id);
  i.kind = kind;
  i.createdMs = createdMs;
  i.status = status;
  // Reads i.id because the parameter was moved from above.
  i.text = "Insight " + i.id;
  return i;
}

// Passing no name gives a speaker that can be found by its ordinal label, such as "speaker 2".
MeetingSpeaker actionsSpeaker(std::string id, int64_t ordinal, bool owner,
                              std::optional<std::string> name) {
  MeetingSpeaker s;
  s.id = std::move(id);
  s.ordinal = ordinal;
  s.isOwner = owner;
  s.displayName = std::move(name);
  return s;
}

std::vector<std::string> insightIDs(const std::vector<MeetingInsight>& list) {
  std::vector<std::string> out;
  for (const auto& i : list)
    out.push_back(i.id);
  return out;
}

} // namespace

TEST(MeetingActionsSectionModel, TwoGroupsNewestFirstWithoutWithdrawn) {
  using K = MeetingInsightKind;
  MeetingLiveModel model;
  EXPECT_TRUE(MeetingActionsSectionModel::groups(model).isEmpty());
  // a1 and a2 share the time 10 to show that ties keep their input order. The withdrawn w has the
  // latest time, so it would come first if it were not filtered out.
  model.insights.set({actionInsight("a1", K::action, 10), actionInsight("a2", K::action, 10),
                      actionInsight("d1", K::decision, 5), actionInsight("a3", K::action, 20),
                      actionInsight("w", K::action, 30, MeetingInsightStatus::withdrawn)});
  const auto groups = MeetingActionsSectionModel::groups(model);
  EXPECT_EQ(insightIDs(groups.actions), (std::vector<std::string>{"a3", "a1", "a2"}));
  EXPECT_EQ(insightIDs(groups.decisions), (std::vector<std::string>{"d1"}));
  // A list holding nothing but withdrawn insights counts as empty, the same as no insights.
  model.insights.set({actionInsight("w", K::action, 30, MeetingInsightStatus::withdrawn)});
  EXPECT_TRUE(MeetingActionsSectionModel::groups(model).isEmpty());
}

TEST(MeetingActionsSectionModel, OwnerTextMatchesASpeaker) {
  const std::vector<MeetingSpeaker> speakers{actionsSpeaker("spk-1", 1, true, "Sam"),
                                             actionsSpeaker("spk-2", 2, false, std::nullopt),
                                             actionsSpeaker("spk-3", 3, false, "Kelly")};
  // An owner text may be a speaker ID, a display name in any letter case, the ordinal label, or
  // "you" for the owner. "Speaker 9" has the right form but no speaker with that ordinal, so it
  // finds nothing.
  struct Case {
    std::string owner;
    std::optional<std::string> speaker;
  } cases[] = {{"spk-3", "spk-3"},         {"kELLY", "spk-3"}, {"speaker 2", "spk-2"},
               {"YOU", "spk-1"},           {"sam", "spk-1"},   {"Nobody", std::nullopt},
               {"Speaker 9", std::nullopt}};
  for (const auto& c : cases) {
    const auto found = MeetingActionsSectionModel::ownerSpeaker(speakers, c.owner);
    // Reduces the result to its ID, so a missing speaker compares equal to an absent expectation.
    EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.speaker) << c.owner;
  }
  // A speaker whose own name reads "you" wins over the owner.
  auto named = speakers;
  named.push_back(actionsSpeaker("spk-4", 4, false, "You"));
  EXPECT_EQ(MeetingActionsSectionModel::ownerSpeaker(named, "you")->id, "spk-4");

  MeetingLiveModel model;
  model.speakers.set(speakers);
  // "you" resolves to spk-1, the owner, and so gives the owner's colour; a text that matches
  // nobody gives no colour.
  EXPECT_EQ(MeetingActionsSectionModel::ownerColor(model, "you"), QColor("#A3E635"));
  EXPECT_EQ(MeetingActionsSectionModel::ownerColor(model, "Nobody"), std::nullopt);
  // Text made of spaces and tabs counts as blank and gets no chip, like an absent owner.
  EXPECT_FALSE(MeetingActionsSectionModel::showsTextChip("  \t "));
  EXPECT_FALSE(MeetingActionsSectionModel::showsTextChip(std::nullopt));
  EXPECT_TRUE(MeetingActionsSectionModel::showsTextChip(" Sam "));
}

TEST(MeetingActionsSectionModel, EvidenceLinkNamesTheFirstIDWithItsStamp) {
  MeetingLiveModel model;
  MeetingTranscriptSegment s;
  s.id = "seg2";
  s.startMs = 61'000;
  model.segments.set({s});
  // The stamp follows the first evidence ID. If the model has that segment its start is used: seg2
  // starts at 61,000 ms, giving 1:01 even though the insight was created at 5,000. If not, the
  // creation time is used, so "missing" before seg2 gives 2:05 from 125,000 ms. From one hour on,
  // the stamp gains an hours part.
  struct Case {
    std::vector<std::string> evidence;
    int64_t createdMs;
    std::optional<std::string> label;
  } cases[] = {{{}, 0, std::nullopt},
               {{"seg2", "seg9", "seg7"}, 5'000, "from 1:01"},
               {{"missing", "seg2"}, 125'000, "from 2:05"},
               {{"missing"}, 3'725'000, "from 1:02:05"}};
  for (const auto& c : cases) {
    auto insight = actionInsight("i", MeetingInsightKind::action, c.createdMs);
    insight.evidenceSegmentIDs = c.evidence;
    const auto link = MeetingActionsSectionModel::evidenceLink(model, insight);
    EXPECT_EQ(link ? std::optional(link->label()) : std::nullopt, c.label);
    if (link) {
      // The link keeps the first ID even when the model has no such segment; it does not move on
      // to a later one that exists.
      EXPECT_EQ(link->segmentID, c.evidence.front());
    }
  }
}

TEST(MeetingActionsSectionModel, TopicChipFollowsMergesAndBordersFollowStatus) {
  MeetingLiveModel model;
  MeetingTopic merged, kept;
  merged.id = "old";
  merged.canonicalID = "new";
  kept.id = "new";
  kept.title = "Pricing";
  // The merged topic has no title of its own, so getting "Pricing" for "old" shows that
  // canonicalID was followed.
  model.topics.set({merged, kept});
  auto insight = actionInsight("i", MeetingInsightKind::action, 0);
  EXPECT_EQ(MeetingActionsSectionModel::topicTitle(model, insight), std::nullopt);
  insight.topicID = "old";
  EXPECT_EQ(MeetingActionsSectionModel::topicTitle(model, insight), "Pricing");
  insight.topicID = "unknown";
  EXPECT_EQ(MeetingActionsSectionModel::topicTitle(model, insight), std::nullopt);

  using B = MeetingActionsSectionModel::BorderStyle;
  using S = MeetingInsightStatus;
  EXPECT_EQ(MeetingActionsSectionModel::borderStyle(S::proposed), B::dashedStrong);
  EXPECT_EQ(MeetingActionsSectionModel::borderStyle(S::confirmed), B::accent);
  EXPECT_EQ(MeetingActionsSectionModel::borderStyle(S::changed), B::hairline);
  // Confirming is offered again once an insight has changed, but not while it stands confirmed.
  EXPECT_FALSE(MeetingActionsSectionModel::showsConfirm(
      actionInsight("c", MeetingInsightKind::action, 0, S::confirmed)));
  EXPECT_TRUE(MeetingActionsSectionModel::showsConfirm(
      actionInsight("c", MeetingInsightKind::action, 0, S::changed)));
}

TEST(MeetingActionsSectionModel, RevealCallsTheModelThenPostsTheNotification) {
  ManualClock clock;
  NotificationCenter center(clock);
  MeetingLiveModel model;
  std::vector<std::string> events;
  model.onRevealSegment.set([&](const std::string& id) { events.push_back("model " + id); });
  center.addObserver("MeetingRevealSegment", [&](const Notification& n) {
    events.push_back("posted " + n.userInfo.at("segmentID").get<std::string>());
  });
  MeetingActionsSectionModel::reveal(model, "seg4", center);
  // Runs what is pending on the clock the center was built with, so the posted event is in the
  // list before the order is compared.
  clock.runPending();
  EXPECT_EQ(events, (std::vector<std::string>{"model seg4", "posted seg4"}));
}

TEST(MeetingInsightEdit, CommitTrimsDropsBlankAndEscapeRestores) {
  const auto insight = actionInsight("i1", MeetingInsightKind::action, 0);
  std::vector<std::pair<std::string, std::string>> edits;
  // Stands in for the model's edit call and records the ID and text of each commit that gets
  // through.
  auto edit = [&](const std::string& id, const std::string& text) { edits.push_back({id, text}); };

  MeetingInsightEdit card;
  card.begin(insight);
  EXPECT_TRUE(card.isEditing);
  EXPECT_EQ(card.editText, "Insight i1");
  card.editText = "  Send the deck \n";
  card.commit(insight, edit);
  EXPECT_FALSE(card.isEditing);
  card.begin(insight);
  card.editText = "   ";
  card.commit(insight, edit); // nothing sent, edit mode left
  EXPECT_FALSE(card.isEditing);
  card.begin(insight);
  card.commit(insight, edit); // unchanged text is still sent
  card.begin(insight);
  card.editText = "typed";
  // Takes the insight in order to put its stored text back in place of "typed"; the edit callback
  // is not involved.
  card.cancel(insight);
  EXPECT_FALSE(card.isEditing);
  EXPECT_EQ(card.editText, "Insight i1");
  // Three commits leave two edits: the blank one sent nothing. The first edit also shows the outer
  // spaces and the newline trimmed.
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(edits[0], (std::pair<std::string, std::string>{"i1", "Send the deck"}));
  EXPECT_EQ(edits[1].second, "Insight i1");
}
