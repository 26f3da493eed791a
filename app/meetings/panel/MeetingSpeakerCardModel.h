#pragma once

#include "common/MeetingSpeaker.h"

#include <string>
#include <string_view>
#include <vector>

namespace orv {

class MeetingLiveModel;

// What a speaker card of the people tab shows, derived from the speaker and the live model.
// Talk times that are not finite numbers count as 0.
class MeetingSpeakerCardModel {
public:
  static std::string nameSourceLabel(MeetingSpeakerNameSource source);
  // The first letters of the first and last words (one for a single word), upper-cased; empty
  // for a blank name. Words split at space separators and tabs.
  static std::string speakerInitials(std::string_view name);
  // The pieces of a text between space separators and tabs; line breaks do not split.
  static std::vector<std::string> words(std::string_view text);
  // "m:ss" under an hour, else "h:mm:ss", rounded to whole seconds; negative shows 0:00.
  static std::string formatTalkTime(double talkSeconds);
  // The speaker's talk seconds over the larger of the total and 1 s.
  static double talkShareFraction(double talkSeconds, double totalSeconds);
  static int talkSharePercent(double fraction);
  // The share bar's horizontal scale: the fraction within 0 to 1, at least 0.0001.
  static double barScale(double fraction);
  static double totalTalkSeconds(const MeetingLiveModel& model);
  // "(you)" follows the owner's name unless that name reads "you".
  static bool showsYouSuffix(const MeetingSpeaker& speaker);
  // The avatar's initials; empty without a display name (then the person symbol shows).
  static std::string avatarInitials(const MeetingSpeaker& speaker);
  // The rename popover's starting text and placeholder.
  static std::string renameInitialName(const MeetingSpeaker& speaker);
  static std::string renamePlaceholder(const MeetingSpeaker& speaker);
};

} // namespace orv
