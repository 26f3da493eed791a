#pragma once

#include "app/onboarding/flow/Sticker.h"

#include <optional>
#include <string>

namespace orv {

// The lengths of a take worth celebrating the first time a user reaches them; the raw value is
// the length in seconds, and milestones order by it.
enum class RecordingMilestone { one = 60, three = 180, five = 300, ten = 600 };

namespace Milestones {

// The longest milestone a take of `seconds` reached: ten from 600 s, ..., one from 60 s.
std::optional<RecordingMilestone> highestReached(double seconds);
int seconds(RecordingMilestone milestone);
std::string title(RecordingMilestone milestone); // "1 minute", "3 minutes", ...
// Minutes of typing saved at 3.05 typing minutes per recorded minute, halves away from zero.
int typingMinutesSaved(RecordingMilestone milestone);
std::string typingSavedText(RecordingMilestone milestone); // "About 31 minutes of typing, saved."
Sticker sticker(RecordingMilestone milestone);
std::string fallbackSymbol(RecordingMilestone milestone);
int burstDots(RecordingMilestone milestone);

} // namespace Milestones
} // namespace orv
