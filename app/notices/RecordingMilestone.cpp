/*
 * Finds the milestone a recording reached and supplies its texts, sticker, symbol and dot count.
 * Everything is derived from the enum value, which is the length in seconds.
 */
#include "app/notices/RecordingMilestone.h"

#include <cmath>

namespace orv::Milestones {

// The longest must come first because the first match wins: 400 seconds fails ten and returns
// five. Below 60 there is none.
std::optional<RecordingMilestone> highestReached(double secondsRecorded) {
  for (auto m : {RecordingMilestone::ten, RecordingMilestone::five, RecordingMilestone::three,
                 RecordingMilestone::one})
    if (secondsRecorded >= seconds(m))
      return m;
  return std::nullopt;
}

int seconds(RecordingMilestone milestone) {
  return static_cast<int>(milestone);
}

std::string title(RecordingMilestone milestone) {
  const int minutes = seconds(milestone) / 60;
  return minutes == 1 ? "1 minute" : std::to_string(minutes) + " minutes";
}

// The division is exact because each milestone is a whole number of minutes; five gives 15.25, so
// 15.
int typingMinutesSaved(RecordingMilestone milestone) {
  // std::round takes halves away from zero: 30.5 gives 31.
  return static_cast<int>(std::round(3.05 * (seconds(milestone) / 60)));
}

std::string typingSavedText(RecordingMilestone milestone) {
  return "About " + std::to_string(typingMinutesSaved(milestone)) + " minutes of typing, saved.";
}

Sticker sticker(RecordingMilestone milestone) {
  switch (milestone) {
  case RecordingMilestone::one:
    return Sticker::clock;
  case RecordingMilestone::three:
    return Sticker::bolt;
  // Five and ten share the flame.
  default:
    return Sticker::flame;
  }
}

std::string fallbackSymbol(RecordingMilestone milestone) {
  switch (milestone) {
  case RecordingMilestone::one:
    return "stopwatch";
  case RecordingMilestone::three:
    return "bolt.fill";
  default:
    return "flame.fill";
  }
}

int burstDots(RecordingMilestone milestone) {
  switch (milestone) {
  case RecordingMilestone::one:
    return 8;
  case RecordingMilestone::three:
    return 10;
  case RecordingMilestone::five:
    return 12;
  case RecordingMilestone::ten:
    return 14;
  }
  // Reached only by a value that is none of the enumerators.
  return 8;
}

} // namespace orv::Milestones
