// Spoken-code rewriting of a 300-word take dictated into a coding tool.
#include "app/dictation/coding/CodingPrompt.h"

#include <benchmark/benchmark.h>

using namespace orv;

namespace {

// Builds the dictated text by repeating the six sentences in turn until at least 300 words are
// reached. One round is 90 words, so three rounds give 270, and the next three sentences (15, 13
// and 14 words) bring it to 312 before the check stops the loop.
std::string take() {
  const std::string sentences[] = {
      "okay so in the order store dot ts file can you check line forty two ",
      "then run it with dash dash dry dash run on localhost three thousand ",
      "and check out a branch called feature slash new login page before you push ",
      "the bundle is com dot example dot todo list and it runs on port eighty eighty ",
      "open tilde slash code slash app slash main dot swift and the user profile view dot swift ",
      "we use type script with next dot js and git hub actions for the build ",
  };
  std::string text;
  size_t words = 0;
  for (int i = 0; words < 300; ++i) {
    const std::string& s = sentences[i % 6];
    text += s;
    // Counting spaces counts words only because every sentence separates its words with one space
    // and ends with one. That last space also keeps the sentences apart once joined.
    for (char c : s)
      words += c == ' ';
  }
  return text;
}

void BM_RewriteSpokenCode300Words(benchmark::State& state) {
  std::string text = take();
  std::vector<std::string> vocabulary{"com.example.TodoList", "OrderStore",
                                      "src/lib/OrderStore.ts"};
  CodingPrompt::rewriteSpokenCode(text, false, vocabulary); // patterns compiled once
  for (auto _ : state)
    benchmark::DoNotOptimize(CodingPrompt::rewriteSpokenCode(text, false, vocabulary));
}
BENCHMARK(BM_RewriteSpokenCode300Words)->Unit(benchmark::kMillisecond);

// Uses the same text as the benchmark above, but with the flag true and an empty vocabulary, so
// the two times can be compared.
void BM_RewriteSpokenCodeSafeOnly300Words(benchmark::State& state) {
  std::string text = take();
  for (auto _ : state)
    benchmark::DoNotOptimize(CodingPrompt::rewriteSpokenCode(text, true, {}));
}
BENCHMARK(BM_RewriteSpokenCodeSafeOnly300Words)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
