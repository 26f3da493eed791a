// Picking the code identifiers out of 12,000 characters of a coding window: typical source
// text, and one long run without spaces (minified code, a pasted blob), the shape that makes a
// naive URL search quadratic.
#include "services/ambrelle/CodingIdentifierHarvester.h"

#include <benchmark/benchmark.h>

namespace {
using orv::CodingIdentifierHarvester;

std::string sourceText() {
  const std::string line = "const userProfile = await fetchUser(userId); // see "
                           "https://example.org/docs/api and src/components/UserCard.tsx\n";
  std::string text;
  while (text.size() < 12000)
    text += line;
  return text.substr(0, 12000);
}

void BM_IdentifiersOfSourceText(benchmark::State& state) {
  const std::string text = sourceText();
  for (auto _ : state)
    benchmark::DoNotOptimize(CodingIdentifierHarvester::identifiers(text, 40));
}

void BM_IdentifiersOfOneLongRun(benchmark::State& state) {
  std::string text;
  while (text.size() < 12000)
    text += "aB3.x-";
  text.resize(12000);
  for (auto _ : state)
    benchmark::DoNotOptimize(CodingIdentifierHarvester::identifiers(text, 40));
}

BENCHMARK(BM_IdentifiersOfSourceText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdentifiersOfOneLongRun)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
