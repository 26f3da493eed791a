/*
 * Times ruleTidy and spokenNumbers separately over the same 900-word text, so the two figures can
 * be compared. The text is built and its word count checked before the timed loop, and each pass
 * reads that unchanged text, not the other's result.
 */
#include "app/dictation/text/RuleTidy.h"
#include "app/dictation/text/SpokenNumbers.h"
#include "app/dictation/text/WordTokens.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

using namespace orv::OnDeviceStyler;

namespace {

// A 900-word take as dictation gives it: fillers, repeats, names, numbers, questions.
std::string take900() {
  const std::string sentences[] = {
      "um so I think we should we should send the plans to Sam by monday",
      "uh the the budget is two hundred and fifty thousand dollars for the first quarter",
      "and, then Dave said that that was fine, er, as long as the PR review happens",
      "can you check whether the the report from Paris is ready by three pm",
      "we need twelve chairs and three tables for the meeting on the twenty first of march",
  };
  std::string text;
  std::size_t words = 0;
  for (std::size_t i = 0; words < 900; ++i) {
    const auto& s = sentences[i % 5];
    std::size_t n = wordTokens(s).size();
    // A sentence that would pass 900 is replaced by a single "ok". Split at spaces, the five
    // sentences hold 76 words: 59 sentences make 896, and four "ok" fill the rest.
    if (words + n > 900) {
      text += "ok ";
      ++words;
      continue;
    }
    text += s + ". ";
    words += n;
  }
  // Counts the joined text again, because the running total only adds up sentences counted apart.
  if (wordTokens(text).size() != 900)
    throw std::logic_error("the benchmark text must hold 900 words");
  return text;
}

void ruleTidyOf900Words(benchmark::State& state) {
  const std::string text = take900();
  for (auto _ : state)
    benchmark::DoNotOptimize(ruleTidy(text));
}
BENCHMARK(ruleTidyOf900Words)->Unit(benchmark::kMillisecond);

void spokenNumbersOf900Words(benchmark::State& state) {
  const std::string text = take900();
  for (auto _ : state)
    benchmark::DoNotOptimize(spokenNumbers(text));
}
BENCHMARK(spokenNumbersOf900Words)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
