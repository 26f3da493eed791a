#include "app/meetings/MeetingSpeakerColor.h"

#include <algorithm>
#include <array>

namespace orv {

namespace {

// Built once from their hex texts and kept for the life of the process.
struct SpeakerPalette {
  QColor owner{"#A3E635"};
  std::array<QColor, 5> guests{QColor("#60A5FA"), QColor("#F472B6"), QColor("#FBBF24"),
                               QColor("#34D399"), QColor("#A78BFA")};
};

const SpeakerPalette& palette() {
  static const SpeakerPalette shared;
  return shared;
}

} // namespace

QColor meetingSpeakerColor(bool isOwner, int64_t ordinal) {
  const auto& p = palette();
  if (isOwner)
    return p.owner;
  return p.guests[static_cast<size_t>((std::max<int64_t>(ordinal, 1) - 1) % 5)];
}

} // namespace orv
