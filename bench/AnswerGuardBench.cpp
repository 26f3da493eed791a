// The output guard and the answer finishing on a 900-word answer.
#include "app/dictation/text/AnswerCleanup.h"
#include "app/dictation/text/AnswerGuard.h"
#include "app/dictation/text/RuleFormat.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

// A dictated note of about 900 words with names, numbers and questions, and the model's
// tidied version of it.
std::string take(bool tidied) {
  const char* said[] = {
      "so we met with Dave and Kelly on monday about the venue for the launch",
      "they think the hall on Queen Street can hold about two hundred and fifty people",
      "can you check whether the catering quote of 4,500 dollars still stands",
      "the Kubernetes cluster needs three more nodes before the demo at half past two",
      "Sam will send the plans by friday and I will book the van for the equipment"};
  const char* written[] = {
      "We met with Dave and Kelly on Monday about the venue for the launch.",
      "They think the hall on Queen Street can hold about 250 people.",
      "Can you check whether the catering quote of $4,500 still stands?",
      "The Kubernetes cluster needs 3 more nodes before the demo at 2:30.",
      "Sam will send the plans by Friday, and I will book the van for the equipment."};
  std::string out;
  int words = 0;
  for (int i = 0; words < 900; ++i) {
    std::string sentence = tidied ? written[i % 5] : said[i % 5];
    words += 1 + static_cast<int>(std::count(sentence.begin(), sentence.end(), ' '));
    out += sentence;
    out += ' ';
  }
  return out;
}

void BM_GuardReason(benchmark::State& state) {
  const std::string given = take(false);
  const std::string answer = take(true);
  const std::vector<std::string> vocabulary = {"Kubernetes", "Queen Street", "Dave"};
  const std::string pocket = state.range(0) ? "list" : "note";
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
    auto cleaned = orv::OnDeviceStyler::cleanAnswer(answer);
    benchmark::DoNotOptimize(
        orv::OnDeviceStyler::finishAnswer(cleaned, given, "note", false, "Ana"));
  }
}
BENCHMARK(BM_CleanAndFinish)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
