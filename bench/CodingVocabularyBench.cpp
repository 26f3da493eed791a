// The take-start step of a coding take with 400 stored identifiers, and the first read of the
// learned spellings from a file of 10,000 correction candidates.
#include "app/dictation/coding/CodingVocabularyStore.h"
#include "app/dictation/coding/CodingWindowWords.h"
#include "app/dictation/corrections/CorrectionCandidateStore.h"
#include "app/dictation/corrections/CorrectionLearningService.h"
#include "app/dictation/transcription/TakeVocabulary.h"
#include "base/ManualClock.h"
#include "base/StrictJson.h"
#include "common/MeetingDateCoding.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace orv;
namespace fs = std::filesystem;

namespace {

fs::path benchFolder() {
  // The process id keeps two runs at the same time out of each other's files. Both benchmarks use
  // this folder and delete it at their end, so each calls this again to create it.
  auto folder = fs::temp_directory_path() / ("orv-bench-vocabulary-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  return folder;
}

// Takes the keywords and drops them, so that the step is timed without a speech engine.
// DoNotOptimize keeps the compiler from removing the work that built the list.
struct DroppedKeywords final : TakeKeywords {
  void setTakeKeywords(std::vector<std::string> k) override { benchmark::DoNotOptimize(k); }
  void updateTakeKeywords(std::vector<std::string> k) override { benchmark::DoNotOptimize(k); }
};

void BM_PrepareCodingTakeWith400Stored(benchmark::State& state) {
  // One manual clock gives the time and also serves as the main queue, so posted work waits until
  // runPending and runs on this thread.
  ManualClock clock;
  const fs::path file = benchFolder() / "coding-vocabulary.json";
  auto entries = nlohmann::json::array();
  // The entries differ in both hits and age: hits run from 1 to 17 and the last sighting goes back
  // an hour per entry. Entry 20, for example, has 4 hits and was seen 20 hours ago.
  for (int i = 0; i < 400; ++i)
    entries.push_back(
        {{"identifier", "identifier_" + std::to_string(i)},
         {"hits", 1 + i % 17},
         {"lastSeen", MeetingDateCoding::format(clock.wallNow() - std::chrono::hours(i))}});
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the store reads the file.
  std::ofstream(file) << entries.dump();
  CodingVocabularyStore store(file, clock, &clock);
  store.top(1); // loaded, as the launch's background load leaves it
  CodingWindowWords windowWords;
  ScriptedWorkspace workspace;
  // The same application as the source of the take below, so the window in front and the take
  // agree.
  workspace.setFrontmost(Workspace::Application{"Terminal", "com.apple.Terminal", 42});
  ScriptedAccessibility accessibility;
  TakeVocabulary vocabulary;
  DroppedKeywords keywords;
  TakeVocabulary::Harvesting harvesting;
  harvesting.main = &clock;
  harvesting.store = &store;
  harvesting.windowWords = &windowWords;
  harvesting.workspace = &workspace;
  harvesting.accessibility = &accessibility;
  harvesting.isExcluded = [](const std::optional<std::string>&) { return false; };
  harvesting.codingWords = [](std::int32_t, TakeVocabulary::WordsReply) {}; // answers later
  const NoteSourceContext source{"Terminal", "com.apple.Terminal", std::nullopt};
  for (auto _ : state) {
    // The stored words, the settings and the source stay the same, and only this call and the work
    // it queues are timed.
    vocabulary.prepare(source, keywords, harvesting);
    clock.runPending(); // the harvest's start, which asks the service and returns
  }
  fs::remove_all(file.parent_path());
}
BENCHMARK(BM_PrepareCodingTakeWith400Stored)->Unit(benchmark::kMicrosecond);

void BM_FirstLearnedSpellingsOf10000Candidates(benchmark::State& state) {
  const fs::path file = benchFolder() / "correction_candidates.json";
  std::vector<CorrectionCandidate> list;
  // Taken once, so the ages of the candidates do not shift between rounds.
  const WallTime now = std::chrono::system_clock::now();
  for (int i = 0; i < 10'000; ++i) {
    CorrectionCandidate c;
    c.wrongWord = "wrnog" + std::to_string(i);
    // 10,000 wrong words lead to 7,000 spellings, so the last 3,000 candidates repeat earlier
    // ones: 7,003 and 3 both give "Spelling3".
    c.correctWord = "Spelling" + std::to_string(i % 7000);
    c.occurrenceCount = 2;
    c.wrongVariants = {{c.wrongWord, 2}};
    // Ages run from 0 to 89 days.
    c.firstSeenAt = now - std::chrono::hours(24 * (i % 90));
    c.lastSeenAt = c.firstSeenAt;
    // Every third candidate is promoted and every eleventh declined, independently, so those at
    // multiples of 33 are both.
    c.promoted = i % 3 == 0;
    c.declined = i % 11 == 0;
    list.push_back(std::move(c));
  }
  std::ofstream(file) << *encodeJson(list).text;
  const CorrectionCandidateStore store(file);
  // Reading the candidates from the store is part of the timed work, along with picking the
  // spellings.
  for (auto _ : state)
    benchmark::DoNotOptimize(CorrectionLearningService::learnedSpellings(store.candidates(), now));
  fs::remove_all(file.parent_path());
}
BENCHMARK(BM_FirstLearnedSpellingsOf10000Candidates)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
