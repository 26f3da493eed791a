/*
 * Turns a list of notes into per-day totals, a streak and speaking times. Each note is first
 * reduced to its calendar day, word count and duration; later passes work only on those entries.
 * The streak looks at all entries, while the pace and the day buckets look at the range. The pace
 * must be known before the buckets are filled, because notes without a usable duration are
 * estimated from it. Finally the calendar is walked day by day up to today, which also fills in
 * empty days.
 */
#include "app/notes/DictationStats.h"

#include "base/InternetDateTime.h"
#include "base/TimeZoneName.h"

#include <unicode/calendar.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cmath>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace orv {
namespace {

using Millis = int64_t; // a day's start as milliseconds since 1970

// Calendar days in one time zone; every step goes through ICU, so days across a change of
// daylight saving time start at their own midnight.
class DayCalendar {
public:
  explicit DayCalendar(const std::string& timeZone) {
    UErrorCode status = U_ZERO_ERROR;
    const std::string name = timeZone.empty() ? TimeZoneName::current() : timeZone;
    // createInstance takes ownership of the zone, so only the calendar needs to be held. On
    // failure the pointer is cleared, and callers must check valid() before any other method,
    // since those use it unchecked.
    calendar_.reset(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(name)), status));
    if (U_FAILURE(status))
      calendar_.reset();
  }
  bool valid() const { return calendar_ != nullptr; }

  // Notes come mostly in time order, several a day: the last day found answers most of them.
  std::optional<Millis> dayOf(double millis) {
    // The end is exclusive: a note at exactly the next midnight misses the cached day and is
    // looked up afresh.
    if (lastDay_ && millis >= double(lastDay_->first) && millis < double(lastDay_->second))
      return lastDay_->first;
    auto start = startOfDay(millis);
    auto next = start ? adding(*start, 1) : std::nullopt;
    if (next)
      lastDay_ = {*start, *next};
    return start;
  }

  std::optional<Millis> startOfDay(double millis) {
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(millis, status);
    // Only the time fields are set; the date stays that of the given instant in the calendar's
    // zone. ICU works out the new instant when getTime is called.
    calendar_->set(UCAL_HOUR_OF_DAY, 0);
    calendar_->set(UCAL_MINUTE, 0);
    calendar_->set(UCAL_SECOND, 0);
    calendar_->set(UCAL_MILLISECOND, 0);
    const UDate start = calendar_->getTime(status);
    if (U_FAILURE(status))
      return std::nullopt;
    return Millis(start);
  }
  // The start of the day `days` calendar days away from the day starting at `day`.
  std::optional<Millis> adding(Millis day, int days) {
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(UDate(day), status);
    calendar_->add(UCAL_DATE, days, status);
    if (U_FAILURE(status))
      return std::nullopt;
    const UDate moved = calendar_->getTime(status);
    if (U_FAILURE(status))
      return std::nullopt;
    // Adding days keeps the time of day. Where a clock change skips midnight a day may start at
    // 01:00, and one day later would again be 01:00, so the result is brought back to its own
    // midnight. Day values serve as map keys and must match exactly.
    return startOfDay(moved);
  }

private:
  // Working storage: startOfDay and adding both set the time first, so nothing carries over
  // between calls, but one instance can't be used from two threads at once.
  std::unique_ptr<icu::Calendar> calendar_;
  std::optional<std::pair<Millis, Millis>> lastDay_; // [start, next day's start)
};

WallTime wallTimeOf(Millis millis) {
  return WallTime(
      std::chrono::duration_cast<WallTime::duration>(std::chrono::milliseconds(millis)));
}

// What the later passes need of one note: the start of its day, its word count and its recorded
// length, if it has one.
struct Entry {
  Millis day;
  int64_t words;
  std::optional<double> duration;
};

// Decides between measured and estimated speaking time. A recording without words is not measured,
// so silence doesn't lower the pace.
bool usableDuration(const Entry& e) {
  return e.duration && std::isfinite(*e.duration) && *e.duration > 0 && e.words > 0;
}

struct Bucket {
  int64_t words = 0;
  int64_t notes = 0;
  double spokenSeconds = 0;
};

// Days of a range before today: 6, 29 or 89.
int daysBeforeToday(DictationStats::Range range) {
  switch (range) {
  case DictationStats::Range::week:
    return 6;
  case DictationStats::Range::month:
    return 29;
  case DictationStats::Range::quarter:
    return 89;
  case DictationStats::Range::all:
    break;
  }
  return 0;
}

// Consecutive active days ending today, or yesterday when today has no words yet.
int64_t streakOf(const std::unordered_set<Millis>& active, Millis today, DayCalendar& calendar) {
  Millis day = today;
  // A day without words yet doesn't break the streak: with words on the two days before today the
  // result is 2. If yesterday can't be computed, the search stays on the inactive today and gives
  // 0.
  if (!active.count(today))
    day = calendar.adding(today, -1).value_or(today);
  int64_t streak = 0;
  while (active.count(day)) {
    ++streak;
    auto previous = calendar.adding(day, -1);
    if (!previous)
      break;
    day = *previous;
  }
  return streak;
}

} // namespace

// Counts the places where a word begins, so repeated, leading and trailing spaces add nothing: " a
// b " gives 2. Bytes that are not valid UTF-8 come out of U8_NEXT as a negative value and count as
// part of a word.
int64_t DictationStats::noteWordCount(const Note& note) {
  const std::string& text = note.enhancedText ? *note.enhancedText : note.transcript;
  int64_t words = 0;
  bool inWord = false;
  const int32_t length = int32_t(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(text.data(), i, length, c);
    bool separates = c == 0x20;
    if (separates && i < length) {
      // A space carrying a combining mark is one character with it, and no separator.
      UChar32 next;
      // Looks ahead with a copy of the index, so the following character is still handled by the
      // loop itself.
      int32_t at = i;
      U8_NEXT(text.data(), at, length, next);
      const auto kind = u_getIntPropertyValue(next, UCHAR_GRAPHEME_CLUSTER_BREAK);
      separates = kind != U_GCB_EXTEND && kind != U_GCB_SPACING_MARK && kind != U_GCB_ZWJ;
    }
    if (separates) {
      inWord = false;
    } else if (!inWord) {
      inWord = true;
      ++words;
    }
  }
  return words;
}

DictationStats DictationStats::build(const std::vector<Note>& notes, Range range, WallTime now,
                                     const std::string& timeZone) {
  DictationStats stats;
  DayCalendar calendar(timeZone);
  if (!calendar.valid())
    return stats;
  const double nowMillis =
      double(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
  const auto todayStart = calendar.startOfDay(nowMillis);
  if (!todayStart)
    return stats;
  const Millis today = *todayStart;

  std::vector<Entry> entries;
  entries.reserve(notes.size());
  for (const Note& note : notes) {
    const auto created = parseInternetDateTime(note.createdAt);
    if (!created)
      continue;
    // The parsed time is in seconds and the calendar counts in milliseconds.
    const auto day = calendar.dayOf(*created * 1000.0);
    if (!day || *day > today)
      continue;
    entries.push_back({*day, noteWordCount(note), note.durationSeconds});
  }

  // A week reaches back 6 days, which with today makes 7. Without a start, inRange accepts every
  // entry.
  const std::optional<Millis> rangeStart =
      range == Range::all ? std::nullopt : calendar.adding(today, -daysBeforeToday(range));
  auto inRange = [&](const Entry& e) { return !rangeStart || e.day >= *rangeStart; };

  std::unordered_set<Millis> active;
  for (const Entry& e : entries)
    if (e.words > 0)
      active.insert(e.day);
  // Taken before any range filter, so a streak can be longer than the range shown.
  stats.currentStreak = streakOf(active, today, calendar);

  int64_t measuredWords = 0;
  double measuredSeconds = 0;
  int64_t rangeNotesWithWords = 0;
  for (const Entry& e : entries) {
    if (!inRange(e))
      continue;
    rangeNotesWithWords += e.words > 0;
    if (usableDuration(e)) {
      ++stats.measuredNoteCount;
      measuredWords += e.words;
      measuredSeconds += *e.duration;
    }
  }
  double pace = defaultSpeakingWordsPerMinute;
  // Total words over total minutes, so long notes weigh more than short ones: 300 words in 120
  // seconds give 150 words a minute. With nothing measured the default pace stays, which also
  // keeps the divisor below above zero.
  if (stats.measuredNoteCount > 0 && measuredSeconds > 0 && measuredWords > 0)
    pace = double(measuredWords) / (measuredSeconds / 60);

  std::unordered_map<Millis, Bucket> buckets;
  std::optional<Millis> earliest;
  for (const Entry& e : entries) {
    if (!inRange(e))
      continue;
    Bucket& b = buckets[e.day];
    b.words += e.words;
    b.notes += 1;
    // At a pace of 150, an unmeasured note of 75 words counts as 30 seconds. A note without words
    // adds 0 seconds but still counts as a note.
    b.spokenSeconds += usableDuration(e) ? *e.duration : double(e.words) / pace * 60;
    earliest = earliest ? std::min(*earliest, e.day) : e.day;
  }

  // The full range starts at the oldest note's day; with no notes at all it is today alone, as one
  // empty day.
  Millis first = range == Range::all ? earliest.value_or(today) : rangeStart.value_or(today);
  // Steps by calendar day and not by 24 hours, so each value equals the bucket key of that day
  // even across a clock change.
  for (std::optional<Millis> day = first; day && *day <= today; day = calendar.adding(*day, 1)) {
    const auto found = buckets.find(*day);
    const Bucket b = found == buckets.end() ? Bucket{} : found->second;
    stats.days.push_back({wallTimeOf(*day), b.words, b.notes, b.spokenSeconds});
    stats.totalWords += b.words;
    stats.totalNotes += b.notes;
    stats.spokenSeconds += b.spokenSeconds;
  }
  // Never negative, since a measured note must have words and is therefore in both counts.
  stats.estimatedNoteCount = rangeNotesWithWords - stats.measuredNoteCount;
  return stats;
}

// Running sums in minutes, one point per day: 80 words on the first day and 40 on the second give
// typed values of 2 and 3.
std::vector<DictationStats::CumulativePoint> DictationStats::cumulativePoints() const {
  std::vector<CumulativePoint> points;
  points.reserve(days.size());
  double spoken = 0, typed = 0;
  for (const Day& day : days) {
    spoken += day.spokenSeconds / 60;
    typed += double(day.words) / typingWordsPerMinute;
    points.push_back({day.date, spoken, typed});
  }
  return points;
}

} // namespace orv
