#pragma once

#include "app/notes/DictationStats.h"

#include <string>

namespace orv {

// The texts the Insights screen shows for one range's statistics.
struct StatsFigures {
  std::string timeSaved; // never a negative time
  std::string speed;     // "0 wpm" without words, else the pace
  std::string speedCaption;
  std::string streak;          // "1 day", "3 days"
  std::string withOrvindle;    // speaking time
  std::string withoutOrvindle; // typing time at 40 words a minute
  std::string methodNote;
  std::string chartAccessibilityValue;
  bool hasWords = false;

  static StatsFigures of(const DictationStats& stats);
  // "0m", "less than a minute", "59m", "1h", "1h 1m".
  static std::string durationText(double seconds);
  static std::string methodNoteText(const DictationStats& stats);
  // Words a minute shown: rounded half away from zero, 0 without speaking time.
  static int64_t shownPace(const DictationStats& stats);
  // The range stored under "statsRange"; anything unknown reads as the 30 days.
  static DictationStats::Range rangeFromStored(const std::optional<std::string>& stored);
};

} // namespace orv
