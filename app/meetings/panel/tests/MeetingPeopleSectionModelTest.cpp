/*
 * Checks the order of speakers, the list of invited people not yet heard, and the texts and
 * numbers on a speaker card. Most tests are tables of inputs and expected results run through
 * static functions, with the failing input streamed into the message. A live model is filled where
 * a function needs the calendar or the whole speaker list. Edge cases such as NaN, infinity, blank
 * names and composed characters sit in the same tables as the ordinary ones.
 */
#include "app/meetings/panel/MeetingPeopleSectionModel.h"
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/MeetingSpeakerCardModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orv;

namespace {

// Without further arguments the speaker is unnamed, not the owner, and has ordinal 1.
MeetingSpeaker peopleSpeaker(std::string id, double talk, bool owner = false,
                             std::optional<std::string> name = std::nullopt, int64_t ordinal = 1) {
  MeetingSpeaker s;
  s.id = std::move(id);
  s.talkSeconds = talk;
  s.isOwner = owner;
  s.displayName = std::move(name);
  s.ordinal = ordinal;
  return s;
}

MeetingCalendarContext peopleCalendar(std::vector<MeetingAttendee> attendees) {
  MeetingCalendarContext c;
  c.attendees = std::move(attendees);
  return c;
}

std::vector<std::string> attendeeNames(const std::vector<MeetingAttendee>& list) {
  std::vector<std::string> out;
  for (const auto& a : list)
    out.push_back(a.name);
  return out;
}

} // namespace

TEST(MeetingPeopleSectionModel, OwnerFirstThenTalkTimeStable) {
  // The owner leads despite having the least talk time. b and d tie at 90, a and c at 30, and both
  // pairs keep their input order.
  const auto sorted = MeetingPeopleSectionModel::sortedSpeakers(
      {peopleSpeaker("a", 30), peopleSpeaker("b", 90), peopleSpeaker("me", 5, true),
       peopleSpeaker("c", 30), peopleSpeaker("d", 90)});
  std::vector<std::string> ids;
  for (const auto& s : sorted)
    ids.push_back(s.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"me", "b", "d", "a", "c"}));
}

TEST(MeetingPeopleSectionModel, InvitedNotHeardRules) {
  MeetingLiveModel model;
  EXPECT_TRUE(MeetingPeopleSectionModel::invitedNotHeard(model).empty()); // no calendar
  // The blank name must not be listed in any case below. "Me Myself" is flagged as the current
  // user, and "Ann  Lee" has two inner spaces on purpose.
  model.calendar.set(peopleCalendar({{"Rozo Doziv", std::nullopt, false},
                                     {"   ", std::nullopt, false},
                                     {"Me Myself", "me@example.com", true},
                                     {"Ann  Lee", std::nullopt, false}}));
  // A speaker's name removes an attendee when it equals the full name, ignoring case and outer
  // spaces, or equals one of its words. "Rozo" and "doziv" therefore both remove "Rozo Doziv",
  // while "Rozo D." and "Rozo Doziv Jones" are neither the full name nor a single word of it.
  // Blank and absent speaker names remove nobody.
  struct Case {
    std::vector<MeetingSpeaker> speakers;
    std::vector<std::string> listed;
  } cases[] = {
      {{}, {"Rozo Doziv", "Me Myself", "Ann  Lee"}},
      {{peopleSpeaker("s", 1, false, "  ROZO DOZIV ")}, {"Me Myself", "Ann  Lee"}},
      {{peopleSpeaker("s", 1, false, "Rozo")}, {"Me Myself", "Ann  Lee"}},
      {{peopleSpeaker("s", 1, false, "doziv")}, {"Me Myself", "Ann  Lee"}},
      {{peopleSpeaker("s", 1, false, "Rozo D.")}, {"Rozo Doziv", "Me Myself", "Ann  Lee"}},
      {{peopleSpeaker("s", 1, false, "Rozo Doziv Jones")}, {"Rozo Doziv", "Me Myself", "Ann  Lee"}},
      // The owner removes the current user whatever the names; before that, names count.
      {{peopleSpeaker("o", 1, true, "Somebody")}, {"Rozo Doziv", "Ann  Lee"}},
      {{peopleSpeaker("s", 1, false, "myself")}, {"Rozo Doziv", "Ann  Lee"}},
      // Inner spaces are not collapsed for the whole name; a word still matches.
      {{peopleSpeaker("s", 1, false, "Ann Lee")}, {"Rozo Doziv", "Me Myself", "Ann  Lee"}},
      {{peopleSpeaker("s", 1, false, "lee")}, {"Rozo Doziv", "Me Myself"}},
      {{peopleSpeaker("s", 1, false, "  "), peopleSpeaker("t", 1)},
       {"Rozo Doziv", "Me Myself", "Ann  Lee"}},
  };
  for (const auto& c : cases) {
    // Replaces the speakers of the previous case; the calendar stays the same throughout the
    // table.
    model.speakers.set(c.speakers);
    EXPECT_EQ(attendeeNames(MeetingPeopleSectionModel::invitedNotHeard(model)), c.listed)
        << (c.speakers.empty() ? "" : c.speakers[0].displayName.value_or("-"));
  }
  // Canonically equivalent spellings match.
  model.calendar.set(peopleCalendar({{"Jos\xC3\xA9", std::nullopt, false}}));
  // The attendee's last letter is one precomposed character; here it is a plain e followed by a
  // combining accent. The small j also needs case to be ignored.
  model.speakers.set({peopleSpeaker("s", 1, false, "jose\xCC\x81")});
  EXPECT_TRUE(MeetingPeopleSectionModel::invitedNotHeard(model).empty());
}

TEST(MeetingSpeakerCardModel, TalkTimeText) {
  // Seconds are rounded before they are split: 3599.4 stays 59:59, while 3599.5 becomes 3600 and
  // shows as 1:00:00. Negative, NaN and infinite inputs all read 0:00.
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {{0, "0:00"},
               {65.4, "1:05"},
               {3599.4, "59:59"},
               {3599.5, "1:00:00"},
               {3725, "1:02:05"},
               {45296, "12:34:56"},
               {-12, "0:00"},
               {-0.4, "0:00"},
               {NAN, "0:00"},
               {std::numeric_limits<double>::infinity(), "0:00"},
               {-std::numeric_limits<double>::infinity(), "0:00"}};
  for (const auto& c : cases)
    EXPECT_EQ(MeetingSpeakerCardModel::formatTalkTime(c.seconds), c.text) << c.seconds;
}

TEST(MeetingSpeakerCardModel, TalkShareAndBar) {
  const double inf = std::numeric_limits<double>::infinity();
  // The divisor is at least 1, so 0.5 of 0.5 gives 50 percent, not 100. Talk time that is negative
  // or not finite counts as no share; a total that is not finite still gives 5 seconds a full
  // share, capped at 1. The percent is rounded, 12.5 to 13, while the bar keeps 0.125, and an
  // empty bar has the scale 0.0001 instead of 0.
  struct Case {
    double talk;
    double total;
    int percent;
    double bar;
  } cases[] = {{0, 10, 0, 0.0001},   {30, 120, 25, 0.25}, {90, 120, 75, 0.75}, {5, 5, 100, 1},
               {1, 3, 33, 1.0 / 3},  {1, 8, 13, 0.125},   {0.5, 0.5, 50, 0.5}, {NAN, 10, 0, 0.0001},
               {inf, 10, 0, 0.0001}, {5, NAN, 100, 1},    {5, inf, 100, 1},    {-3, 10, 0, 0.0001}};
  for (const auto& c : cases) {
    const double f = MeetingSpeakerCardModel::talkShareFraction(c.talk, c.total);
    EXPECT_EQ(MeetingSpeakerCardModel::talkSharePercent(f), c.percent) << c.talk << "/" << c.total;
    EXPECT_NEAR(MeetingSpeakerCardModel::barScale(f), c.bar, 1e-9) << c.talk << "/" << c.total;
  }
  MeetingLiveModel model;
  // b's NaN is left out of the sum, 30 + 90 = 120; adding it would make the total NaN and the
  // comparison fail.
  model.speakers.set({peopleSpeaker("a", 30), peopleSpeaker("b", NAN), peopleSpeaker("c", 90)});
  EXPECT_EQ(MeetingSpeakerCardModel::totalTalkSeconds(model), 120);
}

TEST(MeetingSpeakerCardModel, InitialsLabelsAndRenameStart) {
  // Initials come from the first and last word, so the middle name "ann" is skipped, and a single
  // word gives one letter. A tab separates words but a newline does not, hence "A" for the last
  // case. Upper-casing also covers accented letters.
  struct Case {
    const char* name;
    const char* initials;
  } cases[] = {{"Rozo Doziv", "RD"},
               {" kelly ann lee ", "KL"},
               {"sam", "S"},
               {"   ", ""},
               {"", ""},
               {"\xC3\xA9mile\tzola", "\xC3\x89Z"},
               {"a\nb", "A"}};
  for (const auto& c : cases)
    EXPECT_EQ(MeetingSpeakerCardModel::speakerInitials(c.name), c.initials) << c.name;

  using N = MeetingSpeakerNameSource;
  EXPECT_EQ(MeetingSpeakerCardModel::nameSourceLabel(N::enrolledOwner), "Your voice");
  EXPECT_EQ(MeetingSpeakerCardModel::nameSourceLabel(N::calendar), "From the invite");
  EXPECT_EQ(MeetingSpeakerCardModel::nameSourceLabel(N::roster), "From Meet");
  EXPECT_EQ(MeetingSpeakerCardModel::nameSourceLabel(N::mention), "Heard their name");
  EXPECT_EQ(MeetingSpeakerCardModel::nameSourceLabel(N::manual), "Named by you");
  EXPECT_EQ(MeetingSpeakerCardModel::nameSourceLabel(N::unknown), "Not sure yet");

  // The suffix needs an owner with a display name other than "you" in any letter case; otherwise
  // the label would say it twice.
  EXPECT_FALSE(MeetingSpeakerCardModel::showsYouSuffix(peopleSpeaker("o", 0, true)));
  EXPECT_TRUE(MeetingSpeakerCardModel::showsYouSuffix(peopleSpeaker("o", 0, true, "Sam")));
  EXPECT_FALSE(MeetingSpeakerCardModel::showsYouSuffix(peopleSpeaker("o", 0, true, "YOU")));
  EXPECT_FALSE(MeetingSpeakerCardModel::showsYouSuffix(peopleSpeaker("s", 0, false, "Sam")));

  const auto third = peopleSpeaker("s", 0, false, std::nullopt, 3);
  // An unnamed speaker starts with an empty field and shows the fallback label as placeholder, so
  // "Speaker 3" is not taken for a typed name.
  EXPECT_EQ(MeetingSpeakerCardModel::renameInitialName(third), "");
  EXPECT_EQ(MeetingSpeakerCardModel::renamePlaceholder(third), "Speaker 3");
  EXPECT_EQ(MeetingSpeakerCardModel::renamePlaceholder(peopleSpeaker("o", 0, true)), "You");
  const auto named = peopleSpeaker("s", 0, false, "Kelly");
  EXPECT_EQ(MeetingSpeakerCardModel::renameInitialName(named), "Kelly");
  EXPECT_EQ(MeetingSpeakerCardModel::renamePlaceholder(named), "Speaker name");
  // The fallback label yields no initials: the result is empty, not "S3".
  EXPECT_EQ(MeetingSpeakerCardModel::avatarInitials(third), "");
}
