// The personal style store at its caps: the ranked examples for a key and the voice description
// over 300 examples, and cutting a long pasted sample into pieces.
#include "app/styles/PersonalStyleStore.h"
#include "base/ManualClock.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Spreads 300 examples over eight keys, one second apart, a third of them pasted and the rest
// edits. Each benchmark call builds its own store before the timed loop.
struct FullStore {
  FullStore() {
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 300; ++i) {
      const std::string key = "app" + std::to_string(i % 8);
      store.add({"said " + std::to_string(i),
                 "Hi team, note " + std::to_string(i) +
                     " is about the launch plan. We'll meet on Monday (room 4); bring the "
                     "draft! Cheers",
                 key, i % 3 ? orv::StyleExample::Source::edit : orv::StyleExample::Source::pasted,
                 clock.wallNow() + std::chrono::seconds(i)});
    }
  }
  // Clears the folder so that the next store in this process, which gets the same path, starts
  // without these files.
  ~FullStore() { std::filesystem::remove_all(folder); }
  // Declared first because settings and store build their paths from it; store also takes settings
  // and clock, so both must come before it.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orv-bench-style-" + std::to_string(::getpid()));
  orv::ManualClock clock;
  orv::SettingsStore settings{folder / "settings.json"};
  orv::PersonalStyleStore store{folder / "Orvindle", settings, clock};
};

void BM_Examples(benchmark::State& state) {
  FullStore f;
  // 38 of the 300 examples carry this key: numbers 3, 11 and so on up to 299.
  for (auto _ : state)
    benchmark::DoNotOptimize(f.store.examples("app3", 3));
}
BENCHMARK(BM_Examples);

void BM_VoiceSummary(benchmark::State& state) {
  FullStore f;
  for (auto _ : state)
    benchmark::DoNotOptimize(f.store.voiceSummary(std::nullopt));
}
BENCHMARK(BM_VoiceSummary);

void BM_Pieces(benchmark::State& state) {
  std::string text;
  for (int i = 0; text.size() < 20'000; ++i) {
    text += "This is sentence " + std::to_string(i) + " of a long pasted sample. ";
    if (i % 40 == 39)
      text += "\n\n";
  }
  // The loop overshoots: sentence 436 brings the text to 20,012 characters, and the cut drops the
  // last 12, so the sample ends inside a word.
  text.resize(20'000);
  for (auto _ : state)
    benchmark::DoNotOptimize(orv::PersonalStyleStore::pieces(text));
}
BENCHMARK(BM_Pieces);

} // namespace

BENCHMARK_MAIN();
