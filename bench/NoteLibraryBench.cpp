// The library's rules over the whole note list: `visibleNotes` and `sourceAppGroups` with a
// one-letter query. The aim is under one frame (16 ms) at 10,000 notes.
#include "app/state/LibraryRules.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The content follows from the index alone, so runs with the same count get equal input. Enhanced
// text falls on i = 0, 3, 6 and so on, which are only the "Slack" and "Zoom" notes.
std::vector<orv::Note> makeNotes(int count) {
  static const char* apps[] = {"Slack", "Mail", "Notes", "Zoom", "Terminal", "Café Chat"};
  std::vector<orv::Note> notes;
  notes.reserve(count);
  for (int i = 0; i < count; ++i) {
    // A fresh note each round keeps one note's enhanced text from staying on the next two.
    orv::Note n;
    n.id = i;
    n.title = "Note " + std::to_string(i) + " about the quarterly review";
    n.transcript = "so we agreed to move the review to Thursday and call the supplier first";
    if (i % 3 == 0)
      n.enhancedText = "We agreed to move the review to Thursday.";
    // Name and bundle id share i % 6, so each app keeps one id: note 7 is "Mail" with
    // "com.example.1".
    n.sourceApp = apps[i % 6];
    n.sourceBundleId = "com.example." + std::to_string(i % 6);
    n.createdAt = "2026-03-" + std::to_string(1 + i % 28) + "T09:30:00.123Z";
    notes.push_back(std::move(n));
  }
  return notes;
}

void visibleNotes(benchmark::State& state) {
  const auto notes = makeNotes(static_cast<int>(state.range(0)));
  orv::LibraryState library;
  // The letter is in every title ("quarterly") and in no transcript, enhanced text or app name.
  library.searchText = "q";
  for (auto _ : state)
    benchmark::DoNotOptimize(
        orv::LibraryRules::visibleNotes(notes, library, orv::SidebarItem::notes));
}

void visibleNoteIndices(benchmark::State& state) {
  const auto notes = makeNotes(static_cast<int>(state.range(0)));
  orv::LibraryState library;
  library.searchText = "q";
  for (auto _ : state)
    benchmark::DoNotOptimize(
        orv::LibraryRules::visibleNoteIndices(notes, library, orv::SidebarItem::notes));
}

void sourceAppGroups(benchmark::State& state) {
  const auto notes = makeNotes(static_cast<int>(state.range(0)));
  // The call takes the notes alone, so no search text plays a part in this time.
  for (auto _ : state)
    benchmark::DoNotOptimize(orv::LibraryRules::sourceAppGroups(notes));
}

} // namespace

// Each Arg reaches makeNotes through state.range(0).
BENCHMARK(visibleNotes)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(visibleNoteIndices)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(sourceAppGroups)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
