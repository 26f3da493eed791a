#pragma once

#include "app/backend/User.h"
#include "app/meetings/MeetingNoteSpeaker.h"
#include "app/meetings/MeetingParagraph.h"
#include "app/notes/MeetingResolvedSpeaker.h"
#include "base/Binding.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// What every speaker label, avatar and chip of the meeting page shares: the sides and their
// labels, the owner's first name, the key of the one label being renamed and the rename action.
struct MeetingSpeakerContext {
  using Side = MeetingParagraph::Side;

  std::vector<MeetingNoteSpeaker> speakers;
  std::optional<std::string> ownerName;
  Binding<std::optional<std::string>> editing;
  std::function<void(Side, std::string)> onRename;

  // The name a side shows: its entry's label (else `fallback`, else "You"/"Them"); the user's
  // side labelled "You" shows the owner's first name when known.
  MeetingResolvedSpeaker resolve(Side side,
                                 const std::optional<std::string>& fallback = std::nullopt) const;

  // The first word of the user's name (split at spaces); nothing without one.
  static std::optional<std::string> ownerNameOf(const std::optional<User>& user);

  // Label keys: the value `editing` takes while that label is being renamed.
  static std::string cleanKey(int paragraphId) { return "clean-" + std::to_string(paragraphId); }
  static std::string fullKey(int paragraphId) { return "full-" + std::to_string(paragraphId); }
  static std::string chipKey(Side side) { return side == Side::you ? "chip-you" : "chip-them"; }
};

// Up to two upper-case letters: the first word's first letter and the last word's.
std::string meetingSpeakerInitials(std::string_view name);

} // namespace orv
