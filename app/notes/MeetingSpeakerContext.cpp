/*
 * Works out the name a meeting side shows and whether that name is its own, and takes the owner's
 * first name from the user record.
 */
#include "app/notes/MeetingSpeakerContext.h"

#include "app/meetings/SpeakerInitials.h"

namespace orv {

MeetingResolvedSpeaker
MeetingSpeakerContext::resolve(Side side, const std::optional<std::string>& fallback) const {
  MeetingResolvedSpeaker resolved;
  const MeetingNoteSpeaker* entry = nullptr;
  for (const auto& speaker : speakers)
    if (speaker.side == side) {
      // The first entry for a side wins; later ones for the same side are ignored.
      entry = &speaker;
      break;
    }
  if (entry) {
    resolved.name = entry->label;
    resolved.lines = entry->lines;
  } else {
    resolved.name = fallback.value_or(side == Side::you ? "You" : "Them");
  }
  resolved.isYou = side == Side::you;
  // This applies to a "You" from an entry, the fallback or the default alike. Without an owner
  // name the text stays "You" and counts as unnamed.
  if (side == Side::you && resolved.name == "You") {
    if (ownerName)
      resolved.name = *ownerName;
    resolved.isNamed = ownerName.has_value();
    return resolved;
  }
  // Exact comparison: "them" or "YOU" typed by someone is a name of its own.
  resolved.isNamed = resolved.name != "Them" && resolved.name != "You";
  return resolved;
}

std::optional<std::string> MeetingSpeakerContext::ownerNameOf(const std::optional<User>& user) {
  if (!user || !user->name)
    return std::nullopt;
  const std::string& name = *user->name;
  size_t start = name.find_first_not_of(' ');
  if (start == std::string::npos)
    return std::nullopt;
  // For " ab cd" the word starts at 1 and ends at 3, giving "ab". A name of spaces alone has
  // already returned nothing.
  size_t end = name.find(' ', start);
  return name.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string meetingSpeakerInitials(std::string_view name) {
  return speakerInitials(name);
}

} // namespace orv
