/*
 * Checks how the transcript is grouped and labelled, how it follows the live end, how a revealed
 * segment flashes, and how a typed speaker name is saved. Grouping and labels are static calls,
 * while following and flashing are state of a section object. That object gets its time from a
 * ManualClock, so fades and delayed clears move only when a test advances it. A pending clear can
 * therefore come due after a newer flash has begun, or after its section is gone, and the tests
 * cover both cases.
 */
#include "app/meetings/panel/MeetingTranscriptSectionModel.h"
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/MeetingRenameForm.h"
#include "base/ManualClock.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>

#include <cmath>

using namespace orv;

namespace {

MeetingTranscriptSegment transcriptSegment(std::string id, std::optional<std::string> speaker,
                                           int64_t startMs = 0, bool isFinal = true) {
  MeetingTranscriptSegment s;
  s.id = std::move(id);
  s.speakerID = std::move(speaker);
  s.startMs = startMs;
  // Reads s.id because the parameter was moved from above.
  s.text = "text of " + s.id;
  s.isFinal = isFinal;
  return s;
}

// No name and an empty name are different here: an empty one is still used as the label.
MeetingSpeaker transcriptSpeaker(std::string id, int64_t ordinal, bool owner = false,
                                 std::optional<std::string> name = std::nullopt) {
  MeetingSpeaker s;
  s.id = std::move(id);
  s.ordinal = ordinal;
  s.isOwner = owner;
  s.displayName = std::move(name);
  return s;
}

} // namespace

// A block takes the ID of its first segment. Speaker A returns at seg4 after B, which starts a new
// block and does not extend the first one, so six segments give four blocks.
TEST(MeetingTranscriptSectionModel, BlocksJoinConsecutiveSegmentsOfOneSpeaker) {
  const auto blocks = MeetingTranscriptSectionModel::makeBlocks(
      {transcriptSegment("seg1", "A"), transcriptSegment("seg2", "A"),
       transcriptSegment("seg3", "B"), transcriptSegment("seg4", "A"),
       transcriptSegment("seg5", std::nullopt), transcriptSegment("seg6", std::nullopt, 0, false)});
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[0].id, "seg1");
  EXPECT_EQ(blocks[0].segments.size(), 2u);
  EXPECT_EQ(blocks[1].id, "seg3");
  EXPECT_EQ(blocks[2].id, "seg4");
  // Unattributed text forms one block too, final or not.
  EXPECT_EQ(blocks[3].id, "seg5");
  EXPECT_EQ(blocks[3].speakerID, std::nullopt);
  EXPECT_EQ(blocks[3].segments.size(), 2u);
  EXPECT_TRUE(MeetingTranscriptSectionModel::makeBlocks({}).empty());
}

// A missing ID and an unknown one both read "Someone". Speaker d is an owner with an empty name,
// and the name wins over "You".
TEST(MeetingTranscriptSectionModel, LabelsAndColoursOfBlocks) {
  MeetingLiveModel model;
  model.speakers.set({transcriptSpeaker("me", 1, true), transcriptSpeaker("b", 3),
                      transcriptSpeaker("c", 2, false, "Rozo"),
                      transcriptSpeaker("d", 4, true, "")});
  struct Case {
    std::optional<std::string> id;
    std::string label;
  } cases[] = {{std::nullopt, "Someone"}, {"ghost", "Someone"}, {"me", "You"},
               {"b", "Speaker 3"},        {"c", "Rozo"},        {"d", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(MeetingTranscriptSectionModel::speakerName(model, c.id), c.label) << c.label;
  EXPECT_EQ(MeetingTranscriptSectionModel::speakerColor(model, "me"), QColor("#A3E635"));
  EXPECT_EQ(MeetingTranscriptSectionModel::speakerColor(model, "b"), QColor("#FBBF24"));
  // An unknown speaker has no colour at all, so the caller has to handle the empty result.
  EXPECT_EQ(MeetingTranscriptSectionModel::speakerColor(model, "ghost"), std::nullopt);
}

TEST(MeetingTranscriptSectionModel, CurrentSpeakerChipAndRings) {
  MeetingLiveModel model;
  model.speakers.set({transcriptSpeaker("b", 2)});
  EXPECT_EQ(MeetingTranscriptSectionModel::currentSpeakerLabel(model), std::nullopt);
  // Without a current speaker the rings of unattributed blocks show.
  EXPECT_TRUE(MeetingTranscriptSectionModel::isCurrentSpeakerBlock(model, std::nullopt));
  EXPECT_FALSE(MeetingTranscriptSectionModel::isCurrentSpeakerBlock(model, "b"));
  model.currentSpeakerID.set("b");
  EXPECT_EQ(MeetingTranscriptSectionModel::currentSpeakerLabel(model), "Speaker 2");
  EXPECT_TRUE(MeetingTranscriptSectionModel::isCurrentSpeakerBlock(model, "b"));
  EXPECT_FALSE(MeetingTranscriptSectionModel::isCurrentSpeakerBlock(model, std::nullopt));
  // The chip needs a speaker that the model knows, not just an ID that is set.
  model.currentSpeakerID.set("ghost"); // unknown: no chip
  EXPECT_EQ(MeetingTranscriptSectionModel::currentSpeakerLabel(model), std::nullopt);
}

// Following stops above 40 and starts again at 10 or less; in between the state stays as it was.
// So 40 keeps following after 30 but does not restore it after 41. NaN changes nothing in either
// state, and a negative distance counts as being at the bottom.
TEST(MeetingTranscriptScrollTracker, FollowRuleHasHysteresis) {
  struct Step {
    double distance;
    bool following;
    bool changed;
  } steps[] = {
      {30, true, false},  {40, true, false},   {41, false, true}, {40, false, false},
      {11, false, false}, {10, true, true},    {11, true, false}, {NAN, true, false},
      {500, false, true}, {NAN, false, false}, {-5, true, true},
  };
  // One tracker runs through all the steps, so the outcome of a row depends on the rows before it
  // and their order matters.
  MeetingTranscriptScrollTracker tracker;
  for (const auto& s : steps) {
    EXPECT_EQ(tracker.update(s.distance), s.changed) << s.distance;
    EXPECT_EQ(tracker.isAutoFollowing(), s.following) << s.distance;
  }
  EXPECT_EQ(MeetingTranscriptScrollTracker::distanceFromBottom(60, 100), 40);
  EXPECT_EQ(MeetingTranscriptScrollTracker::distanceFromBottom(0, 0), 0); // content fits
}

TEST(MeetingTranscriptSectionModel, JumpToLiveShowsOnlyWhileNotFollowing) {
  ManualClock clock;
  MeetingTranscriptSectionModel section(clock, clock);
  EXPECT_FALSE(section.showsJumpToLive(true));
  // 41 is just past the limit of 40, so this one scroll ends following.
  section.scrolled(41);
  EXPECT_TRUE(section.showsJumpToLive(true));
  EXPECT_FALSE(section.showsJumpToLive(false)); // no segments: no pill
  // Following is back at once, without waiting for a scroll report.
  section.jumpToLive();
  EXPECT_TRUE(section.isAutoFollowing());
  EXPECT_FALSE(section.showsJumpToLive(true));
}

TEST(MeetingTranscriptSectionModel, RevealFlashesFadesAndClearsUnlessTakenOver) {
  ManualClock clock;
  MeetingTranscriptSectionModel section(clock, clock);
  int cleared = 0;
  section.onFlashCleared = [&] { ++cleared; };
  // The flash starts at 0.18 and fades evenly over 1.2 seconds, so half is left at 0.6. The
  // segment still counts as flashing when the fade reaches zero; the clear follows within the next
  // 0.05 seconds.
  section.reveal("seg2");
  EXPECT_TRUE(section.isFlashing("seg2"));
  EXPECT_DOUBLE_EQ(section.flashOpacity(), 0.18);
  clock.advanceSeconds(0.6);
  EXPECT_NEAR(section.flashOpacity(), 0.09, 1e-9);
  clock.advanceSeconds(0.6);
  EXPECT_NEAR(section.flashOpacity(), 0, 1e-9);
  EXPECT_TRUE(section.isFlashing("seg2"));
  clock.advanceSeconds(0.05);
  EXPECT_EQ(section.flashingSegmentID(), std::nullopt);
  EXPECT_EQ(cleared, 1);

  // A second reveal takes over; the first one's late clear leaves it alone.
  section.reveal("seg1");
  clock.advanceSeconds(1.0);
  // The first clear comes due while seg3 has been flashing for 0.3 seconds at most, and must leave
  // it alone. The flash that was taken over reports no clear of its own, so the count goes from 1
  // to 2 and not to 3.
  section.reveal("seg3");
  clock.advanceSeconds(0.3);
  EXPECT_TRUE(section.isFlashing("seg3"));
  clock.advanceSeconds(1.0);
  EXPECT_EQ(section.flashingSegmentID(), std::nullopt);
  EXPECT_EQ(cleared, 2);
  // Reveal does not change following.
  EXPECT_TRUE(section.isAutoFollowing());
}

TEST(MeetingTranscriptSectionModel, ClearAfterTheSectionIsGoneDoesNothing) {
  ManualClock clock;
  // A section whose memory a new section takes over, as a rebuilt tab's would be: the first
  // one's clear must not reach the second.
  alignas(MeetingTranscriptSectionModel) std::byte storage[sizeof(MeetingTranscriptSectionModel)];
  auto* first = new (storage) MeetingTranscriptSectionModel(clock, clock);
  first->reveal("seg1");
  // The first section ends with its clear still pending on the clock, which lives on.
  first->~MeetingTranscriptSectionModel();
  clock.advanceSeconds(0.5);
  int cleared = 0;
  auto* second = new (storage) MeetingTranscriptSectionModel(clock, clock);
  second->onFlashCleared = [&cleared] { ++cleared; };
  // Both the address and the segment ID match the first section's, so neither could tell the old
  // clear from the new one.
  second->reveal("seg1");
  clock.advanceSeconds(0.8); // the first clear came due, the second's has not
  EXPECT_TRUE(second->isFlashing("seg1")) << "the gone section's clear ended a newer flash";
  EXPECT_EQ(cleared, 0);
  // The second flash is now 1.3 seconds old, so its own clear has run, exactly once.
  clock.advanceSeconds(0.5);
  EXPECT_FALSE(second->isFlashing("seg1"));
  EXPECT_EQ(cleared, 1);
  // Storage filled by placement new is not destroyed on its own, so the destructor is called by
  // hand.
  second->~MeetingTranscriptSectionModel();
}

// Spaces, tabs and line breaks are trimmed at the ends only; the double space inside "rozo  doziv"
// stays. canSave must agree with whether there is a name to commit.
TEST(MeetingRenameForm, SavesOnlyATrimmedNonEmptyName) {
  struct Case {
    const char* typed;
    std::optional<std::string> saved;
  } cases[] = {{"", std::nullopt},
               {"   \n\t", std::nullopt},
               {"  Rozo Doziv \n", "Rozo Doziv"},
               {"rozo  doziv", "rozo  doziv"}};
  for (const auto& c : cases) {
    MeetingRenameForm form{c.typed};
    EXPECT_EQ(form.committedName(), c.saved) << c.typed;
    EXPECT_EQ(form.canSave(), c.saved.has_value()) << c.typed;
  }
}
