/*
 * Turns dictation statistics into the texts shown for them. StatsFigures::of builds the whole set,
 * with durationText and shownPace doing the rounding and methodNoteText explaining which figures
 * are estimates. Nothing is stored between calls.
 */
#include "app/notes/StatsFigures.h"

#include <cmath>
#include <limits>

namespace orv {
namespace {

// Rounded half away from zero, held inside the integer range for absurd inputs.
int64_t roundedWhole(double value) {
  const double rounded = std::round(value);
  // 9.2e18 lies just below the largest int64_t, so the cast stays in range at the top. Written as
  // a negation so that NaN takes this branch too.
  if (!(rounded < 9.2e18))
    return std::numeric_limits<int64_t>::max();
  return int64_t(rounded);
}

double typingSeconds(const DictationStats& stats) {
  return double(stats.totalWords) / DictationStats::typingWordsPerMinute * 60;
}

} // namespace

// Rounds to whole seconds before choosing the form, then drops the rest: 59.6 becomes 60 and gives
// "1m", 119 also gives "1m", and 5400 gives "1h 30m".
std::string StatsFigures::durationText(double seconds) {
  if (!std::isfinite(seconds) || !(seconds > 0))
    return "0m";
  const int64_t s = roundedWhole(seconds);
  if (s < 60)
    return "less than a minute";
  if (s < 3600)
    return std::to_string(s / 60) + "m";
  const int64_t h = s / 3600, m = s % 3600 / 60;
  return m == 0 ? std::to_string(h) + "h" : std::to_string(h) + "h " + std::to_string(m) + "m";
}

int64_t StatsFigures::shownPace(const DictationStats& stats) {
  // Avoids dividing by zero; otherwise 150 words in 90 seconds give 100.
  if (!(stats.spokenSeconds > 0))
    return 0;
  return roundedWhole(double(stats.totalWords) / (stats.spokenSeconds / 60));
}

// The order matters: without words neither count is mentioned, and the last sentence is reached
// only when measured and estimated notes are mixed.
std::string StatsFigures::methodNoteText(const DictationStats& stats) {
  std::string note = "Typing is estimated at " +
                     std::to_string(int(DictationStats::typingWordsPerMinute)) +
                     " words/min. Comparison covers recording time, excluding processing and "
                     "editing.";
  if (stats.totalWords < 1)
    return note;
  if (stats.measuredNoteCount < 1)
    return note + " Recording times and pace are estimated at " +
           std::to_string(int(DictationStats::defaultSpeakingWordsPerMinute)) +
           " words/min because these notes have no recording duration.";
  if (stats.estimatedNoteCount < 1)
    return note + " Recording time and pace use your recorded durations.";
  return note + " " + std::to_string(stats.measuredNoteCount) + " recording times measured; " +
         std::to_string(stats.estimatedNoteCount) + " estimated using your measured pace.";
}

// A missing or unknown stored value falls back to the month.
DictationStats::Range StatsFigures::rangeFromStored(const std::optional<std::string>& stored) {
  if (stored)
    if (auto range = fromRawValue<DictationStats::Range>(*stored))
      return *range;
  return DictationStats::Range::month;
}

StatsFigures StatsFigures::of(const DictationStats& stats) {
  StatsFigures f;
  f.hasWords = stats.totalWords != 0;
  // Held at zero when speaking took longer than typing would; 300 seconds of typing against 120
  // spoken give "3m".
  f.timeSaved = durationText(std::max(typingSeconds(stats) - stats.spokenSeconds, 0.0));
  if (stats.totalWords == 0) {
    f.speed = "0 wpm";
    f.speedCaption = "Record a note to begin";
  } else {
    f.speed = std::to_string(shownPace(stats)) + " wpm";
    f.speedCaption = stats.estimatedNoteCount < 1 ? "Based on recordings" : "Estimated pace";
  }
  f.streak = std::to_string(stats.currentStreak) + (stats.currentStreak == 1 ? " day" : " days");
  f.withOrvindle = durationText(stats.spokenSeconds);
  f.withoutOrvindle = durationText(typingSeconds(stats));
  f.methodNote = methodNoteText(stats);
  f.chartAccessibilityValue = "With Orvindle: " + f.withOrvindle +
                              ". Without Orvindle: " + f.withoutOrvindle +
                              ", estimated at 40 words per minute.";
  return f;
}

} // namespace orv
