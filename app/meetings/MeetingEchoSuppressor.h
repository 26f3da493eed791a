#pragma once

#include "common/MeetingTranscriptSegment.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Tells whether a microphone line is the other side's voice picked up from the speakers: it
// overlaps a system line in time (the echo may start up to 400 ms late) and most of its words
// reappear in order in that line. Stateless.
struct MeetingEchoSuppressor {
  static constexpr double echoDelayMs = 400;
  static constexpr double timeOverlap = 0.5;
  static constexpr double wordMatchLong = 0.6;
  static constexpr double wordMatchShort = 0.9; // lines of fewer than 3 tokens

  bool isEcho(const MeetingTranscriptSegment& microphone,
              const std::vector<MeetingTranscriptSegment>& system) const;
  // Lower-cased words with their punctuation removed; pieces left empty are dropped.
  static std::vector<std::string> tokens(std::string_view text);
  static size_t lcsLength(const std::vector<std::string>& a, const std::vector<std::string>& b);
};

} // namespace orv
