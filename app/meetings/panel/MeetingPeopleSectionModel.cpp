/*
 * Orders the speakers and finds the calendar attendees who have not been heard, comparing names in
 * one normalised form. The speakers' names are gathered into a set first, then each attendee is
 * looked up there by whole name and by single word.
 */
#include "app/meetings/panel/MeetingPeopleSectionModel.h"

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/MeetingSpeakerCardModel.h"
#include "base/TextFolding.h"
#include "base/TextTrimming.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <set>

namespace orv {
namespace {

// Trimmed, lower-cased and composed, so canonically equivalent names compare equal.
std::string peopleComparable(std::string_view text) {
  const auto lowered = TextFolding::lowercased(TextTrimming::trimmed(text));
  UErrorCode status = U_ZERO_ERROR;
  const auto* nfc = icu::Normalizer2::getNFCInstance(status);
  // When ICU has no normaliser or fails to compose, the lower-cased text still serves, but a
  // composed and a decomposed "é" then no longer match.
  if (U_FAILURE(status))
    return lowered;
  const auto composed = nfc->normalize(icu::UnicodeString::fromUTF8(lowered), status);
  if (U_FAILURE(status))
    return lowered;
  std::string out;
  composed.toUTF8String(out);
  return out;
}

} // namespace

std::vector<MeetingSpeaker>
MeetingPeopleSectionModel::sortedSpeakers(const std::vector<MeetingSpeaker>& speakers) {
  auto sorted = speakers;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    if (a.isOwner != b.isOwner)
      return a.isOwner;
    return a.talkSeconds > b.talkSeconds;
  });
  return sorted;
}

std::vector<MeetingAttendee>
MeetingPeopleSectionModel::invitedNotHeard(const MeetingLiveModel& model) {
  const auto& calendar = model.calendar.get();
  if (!calendar)
    return {};
  std::set<std::string> heard;
  bool ownerHeard = false;
  for (const auto& speaker : model.speakers.get()) {
    // Noted before the name check, so an owner without a display name still counts as heard.
    ownerHeard = ownerHeard || speaker.isOwner;
    if (!speaker.displayName)
      continue;
    auto name = peopleComparable(*speaker.displayName);
    if (!name.empty())
      heard.insert(std::move(name));
  }
  std::vector<MeetingAttendee> result;
  for (const auto& attendee : calendar->attendees) {
    const auto name = peopleComparable(attendee.name);
    if (name.empty() || (attendee.isCurrentUser && ownerHeard))
      continue;
    bool isHeard = heard.contains(name);
    // The attendee's words are tried against whole speaker names, not the reverse: a speaker
    // "Anna" covers the attendee "Anna Berg", but a speaker "Anna Berg" does not cover an attendee
    // "Anna".
    for (const auto& word : MeetingSpeakerCardModel::words(name))
      isHeard = isHeard || heard.contains(word);
    if (!isHeard)
      result.push_back(attendee);
  }
  return result;
}

} // namespace orv
