// What the note view computes when a meeting note opens: the parts of a two-hour meeting's
// note (2,000 spoken lines with a summary), and the tidy pass over its transcript alone. The
// parts run off the main thread; the goal is that a long note opens without a visible wait.
#include "app/meetings/MeetingNoteDocument.h"
#include "app/meetings/MeetingTranscriptCleanup.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace orv;

constexpr int lineCount = 2000;

std::string twoHourTranscript() {
  std::string text = "With: You, Sam, Kelly";
  for (int i = 0; i < lineCount; ++i) {
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "[%02d:%02d]", (i * 3) / 60 % 100, (i * 3) % 60);
    const bool mine = i % 3 == 0;
    text += std::string("\n\n") + stamp + (mine ? " 🙋 You: " : " 👥 Them: ") +
            "um, so, so we should, you know, move the login fix to the billing repo before "
            "friday. ok. and, uh, Sam will check it";
    if (i % 97 == 96)
      text += std::string("\n\n") + stamp + " (About 30 seconds here could not be transcribed.)";
  }
  return text;
}

void BM_MeetingNoteParts(benchmark::State& state) {
  const auto stored = twoHourTranscript();
  const auto current = MeetingNoteDocument::compose(
      std::string("Summary\nThey moved the fix.\n\nAction items\n- Check it (Sam)"),
      MeetingTranscriptCleanup::tidyLines(stored));
  for (auto _ : state)
    benchmark::DoNotOptimize(MeetingNoteDocument::parts(stored, current));
}
BENCHMARK(BM_MeetingNoteParts)->Unit(benchmark::kMillisecond);

void BM_MeetingTidyLines(benchmark::State& state) {
  const auto transcript = twoHourTranscript();
  for (auto _ : state)
    benchmark::DoNotOptimize(MeetingTranscriptCleanup::tidyLines(transcript));
}
BENCHMARK(BM_MeetingTidyLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
