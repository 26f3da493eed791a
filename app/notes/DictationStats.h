#pragma once

#include "app/backend/Note.h"
#include "base/Clock.h"
#include "base/RawEnum.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// How much the user dictated in a range of calendar days, how long speaking took and how long
// typing the same words would have taken. A pure computation over the notes list, rebuilt on
// demand; days are calendar days of the given time zone.
struct DictationStats {
  static constexpr double typingWordsPerMinute = 40;
  static constexpr double defaultSpeakingWordsPerMinute = 130;

  enum class Range { week, month, quarter, all };

  struct Day {
    WallTime date; // the start of the day
    int64_t words = 0;
    int64_t notes = 0;
    double spokenSeconds = 0;
    bool operator==(const Day&) const = default;
  };

  struct CumulativePoint {
    WallTime date;
    double spokenMinutes = 0; // up to and including this day
    double typedMinutes = 0;  // the same words at 40 words a minute
    bool operator==(const CumulativePoint&) const = default;
  };

  std::vector<Day> days; // oldest first, through today, days without notes included
  int64_t totalWords = 0;
  int64_t totalNotes = 0;
  double spokenSeconds = 0;
  int64_t measuredNoteCount = 0;  // speaking time is the recorded length
  int64_t estimatedNoteCount = 0; // notes with words whose speaking time was estimated
  int64_t currentStreak = 0;      // consecutive days with words, over all history

  // `timeZone` is an IANA identifier; empty means the current zone. Notes whose creation time
  // does not parse, or that lie after today, count nowhere.
  static DictationStats build(const std::vector<Note>& notes, Range range, WallTime now,
                              const std::string& timeZone = {});
  std::vector<CumulativePoint> cumulativePoints() const;

  // Pieces between U+0020 spaces of the enhanced text when present (even empty), else of the
  // transcript; other white space does not separate words.
  static int64_t noteWordCount(const Note& note);
};

template <> struct EnumCases<DictationStats::Range> {
  static constexpr std::string_view typeName = "Range";
  static constexpr std::array cases{
      std::pair{DictationStats::Range::week, std::string_view("week")},
      std::pair{DictationStats::Range::month, std::string_view("month")},
      std::pair{DictationStats::Range::quarter, std::string_view("quarter")},
      std::pair{DictationStats::Range::all, std::string_view("all")},
  };
};

} // namespace orv
