// The output guard and the answer finishing on a 900-word answer.
#include "app/dictation/text/AnswerCleanup.h"
#include "app/dictation/text/AnswerGuard.h"
#include "app/dictation/text/RuleFormat.h"
#include "bench/DictatedNote.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string take(bool tidied) {
  // Both forms are asked for at the same 900 words; the flag alone tells the dictated text from
  // the tidied one that stands in for the model's answer.
  return orv::bench::dictatedNote(900, tidied);
}

void BM_GuardReason(benchmark::State& state) {
  const std::string given = take(false);
  const std::string answer = take(true);
  const std::vector<std::string> vocabulary = {"Kubernetes", "Queen Street", "Dave"};
  // Argument 1 checks the answer as a list and 0 as a note.
  const std::string pocket = state.range(0) ? "list" : "note";
  // Work done only on a first call stays out of the timing this way.
  orv::OnDeviceStyler::guardReason(given, answer, pocket, vocabulary, "Ana", false); // warm up
  for (auto _ : state)
    benchmark::DoNotOptimize(
        orv::OnDeviceStyler::guardReason(given, answer, pocket, vocabulary, "Ana", false));
}
BENCHMARK(BM_GuardReason)->Arg(0)->Arg(1)->ArgName("list")->Unit(benchmark::kMillisecond);

void BM_CleanAndFinish(benchmark::State& state) {
  const std::string given = take(false);
  const std::string answer = take(true);
  for (auto _ : state) {
    // Cleaned anew in every round, so the figure covers both steps and finishAnswer gets the
    // cleaned text, not the raw answer.
    auto cleaned = orv::OnDeviceStyler::cleanAnswer(answer);
    benchmark::DoNotOptimize(
        orv::OnDeviceStyler::finishAnswer(cleaned, given, "note", false, "Ana"));
  }
}
BENCHMARK(BM_CleanAndFinish)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
