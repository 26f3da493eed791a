// The Insights figures over five years of daily dictation (10,000 notes, about five a day),
// built for the whole history as the screen does on every draw.
#include "app/notes/DictationStats.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

std::vector<orv::Note> fiveYearsOfNotes() {
  using namespace std::chrono;
  std::vector<orv::Note> notes;
  const sys_days first{year{2021} / January / 1};
  for (int i = 0; i < 10000; ++i) {
    // Integer division spreads the notes evenly over the 1826 days of 2021 to 2025: notes 0 to 5
    // fall on the first day, note 6 on the second, and note 9999 on day offset 1825, 31 December
    // 2025.
    const year_month_day date{first + days{i * 1826 / 10000}};
    char created[40];
    // Hour and minute follow the index, so notes are not in time order within a day: note 11 is at
    // 19:11 and note 12 at 08:12 on the same date.
    std::snprintf(created, sizeof created, "%04d-%02u-%02uT%02d:%02d:07.125+13:00",
                  int(date.year()), unsigned(date.month()), unsigned(date.day()), 8 + i % 12,
                  i % 60);
    orv::Note n;
    n.id = i;
    n.createdAt = created;
    n.transcript = "so the plan for this week is to ship the draft and call the supplier";
    if (i % 3 == 0)
      n.enhancedText = "The plan for this week: ship the draft, then call the supplier.";
    if (i % 4 != 0)
      n.durationSeconds = 4.0 + i % 7;
    notes.push_back(std::move(n));
  }
  return notes;
}

void BM_DictationStatsAllTime(benchmark::State& state) {
  const auto notes = fiveYearsOfNotes();
  // A fixed moment after the last note keeps runs comparable; midnight UTC is 13:00 on 2 January
  // in Auckland.
  const auto now = std::chrono::system_clock::time_point(
      std::chrono::sys_days{std::chrono::year{2026} / std::chrono::January / 2});
  for (auto _ : state) {
    auto stats =
        orv::DictationStats::build(notes, orv::DictationStats::Range::all, now, "Pacific/Auckland");
    auto points = stats.cumulativePoints();
    benchmark::DoNotOptimize(points.data());
  }
}
BENCHMARK(BM_DictationStatsAllTime)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
