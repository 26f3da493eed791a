/*
 * Turns a speaker's name and talk time into a people card's texts, percentage and bar scale. Talk
 * times pass through one filter before any sum, division or cast, so a NaN from one speaker cannot
 * spread into the total and from there into the other shares. The word splitting serves both the
 * initials here and the attendee matching in MeetingPeopleSectionModel.
 */
#include "app/meetings/panel/MeetingSpeakerCardModel.h"

#include "app/meetings/MeetingLiveModel.h"
#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/TextFolding.h"
#include "base/TextTrimming.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orv {
namespace {

// Talk times that are not finite numbers count as 0; a cast of them would be undefined.
double finiteOrZero(double value) {
  return std::isfinite(value) ? value : 0;
}

// The space separator category includes the no-break space, so names joined by one are split too.
// Line feeds and carriage returns are control characters and stay inside a word.
bool splitsWords(char32_t c) {
  return c == U'\t' || u_charType(UChar32(c)) == U_SPACE_SEPARATOR;
}

} // namespace

std::string MeetingSpeakerCardModel::nameSourceLabel(MeetingSpeakerNameSource source) {
  switch (source) {
  case MeetingSpeakerNameSource::enrolledOwner:
    return "Your voice";
  case MeetingSpeakerNameSource::calendar:
    return "From the invite";
  case MeetingSpeakerNameSource::roster:
    return "From Meet";
  case MeetingSpeakerNameSource::mention:
    return "Heard their name";
  case MeetingSpeakerNameSource::manual:
    return "Named by you";
  case MeetingSpeakerNameSource::unknown:
    // Leaves for the shared return below, so unknown and a value outside the enumerators read the
    // same.
    break;
  }
  return "Not sure yet";
}

std::vector<std::string> MeetingSpeakerCardModel::words(std::string_view text) {
  std::vector<std::string> out;
  std::string current;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const auto start = offset;
    // Decoding moves offset past the character, so the bytes from start to offset are that
    // character and are copied unchanged.
    const char32_t c = CharacterClass::decode(text, offset);
    if (splitsWords(c)) {
      // In a run of separators the later ones find current empty and add nothing, so two spaces
      // between names still give two words.
      if (!current.empty())
        out.push_back(std::move(current));
      // A moved-from string has unspecified content, so it is cleared before the next word is
      // collected.
      current.clear();
    } else {
      current.append(text.substr(start, offset - start));
    }
  }
  if (!current.empty())
    out.push_back(std::move(current));
  return out;
}

std::string MeetingSpeakerCardModel::speakerInitials(std::string_view name) {
  const auto trimmed = TextTrimming::trimmed(name);
  if (trimmed.empty())
    return {};
  const auto parts = words(trimmed);
  // Takes whole graphemes, not bytes, so an accented letter stays intact. "ana" gives "A", and
  // "ana maria berg" gives "AB".
  std::string initials(Graphemes::prefix(trimmed, 1));
  if (parts.size() >= 2)
    initials = std::string(Graphemes::prefix(parts.front(), 1)) +
               std::string(Graphemes::prefix(parts.back(), 1));
  return TextFolding::uppercased(initials);
}

std::string MeetingSpeakerCardModel::formatTalkTime(double talkSeconds) {
  // Clamped far beyond any meeting so the conversion below stays defined.
  const double r = std::clamp(std::round(finiteOrZero(talkSeconds)), -1e12, 1e12);
  const auto s = static_cast<long long>(std::max(r, 0.0));
  char text[48];
  // The rounded value picks the format: 3599.6 becomes 3600 and prints 1:00:00, not 60:00, while
  // 75.4 prints 1:15.
  if (r < 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld", (s % 3600) / 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
  return text;
}

double MeetingSpeakerCardModel::talkShareFraction(double talkSeconds, double totalSeconds) {
  // The floor of 1 prevents a division by zero before anyone has spoken. It also damps the first
  // moment: 0.5 s of a 0.5 s total gives 0.5, not 1.
  return finiteOrZero(talkSeconds) / std::max(finiteOrZero(totalSeconds), 1.0);
}

int MeetingSpeakerCardModel::talkSharePercent(double fraction) {
  fraction = finiteOrZero(fraction);
  // Returning here keeps huge fractions away from the int cast, which would be undefined for them.
  // Shares are rounded one by one, so three equal speakers show 33 each and not 100 together.
  if (fraction >= 1)
    return 100;
  return static_cast<int>(std::round(std::max(fraction, 0.0) * 100));
}

double MeetingSpeakerCardModel::barScale(double fraction) {
  return std::max(std::clamp(finiteOrZero(fraction), 0.0, 1.0), 0.0001);
}

double MeetingSpeakerCardModel::totalTalkSeconds(const MeetingLiveModel& model) {
  double total = 0;
  for (const auto& speaker : model.speakers.get())
    total += finiteOrZero(speaker.talkSeconds);
  return total;
}

bool MeetingSpeakerCardModel::showsYouSuffix(const MeetingSpeaker& speaker) {
  if (!speaker.isOwner)
    return false;
  // An unnamed owner is treated as "You" and gets no suffix; nor does "YOU", while "Anna" does.
  const auto name = speaker.displayName.value_or("You");
  return TextFolding::folded(name, TextFolding::caseInsensitive) != "you";
}

std::string MeetingSpeakerCardModel::avatarInitials(const MeetingSpeaker& speaker) {
  return speaker.displayName ? speakerInitials(*speaker.displayName) : std::string();
}

std::string MeetingSpeakerCardModel::renameInitialName(const MeetingSpeaker& speaker) {
  return speaker.displayName.value_or("");
}

std::string MeetingSpeakerCardModel::renamePlaceholder(const MeetingSpeaker& speaker) {
  // A named speaker's field already starts with the name, so the placeholder is a neutral prompt.
  // Otherwise it shows the same fallback as MeetingReviewCardText::speakerName.
  if (speaker.displayName)
    return "Speaker name";
  return speaker.isOwner ? "You" : "Speaker " + std::to_string(speaker.ordinal);
}

} // namespace orv
