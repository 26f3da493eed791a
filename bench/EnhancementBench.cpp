// The guards a tidied take passes: the tidy pass's word guard on a 900-word take and reply, and
// the term guard with 100 terms over 900 words.
#include "DictatedNote.h"

#include "app/dictation/enhancement/TidyProvider.h"
#include "app/dictation/enhancement/VoiceService.h"

#include <benchmark/benchmark.h>

using namespace orv;

namespace {

std::vector<std::string> hundredTerms() {
  std::vector<std::string> terms{"Orvindle", "Kubernetes", "Queen Street", "Dave", "Kelly"};
  for (int i = 0; terms.size() < 100; ++i)
    terms.push_back("Term" + std::to_string(i));
  return terms;
}

void BM_TidyGuardReason900Words(benchmark::State& state) {
  const std::string raw = bench::dictatedNote(900, false);
  const std::string reply = bench::dictatedNote(900, true);
  const auto terms = hundredTerms();
  for (auto _ : state)
    benchmark::DoNotOptimize(TidyProvider::guardReason(raw, reply, terms));
}
BENCHMARK(BM_TidyGuardReason900Words)->Unit(benchmark::kMillisecond);

void BM_GuardTerms100TermsOn900Words(benchmark::State& state) {
  const std::string reference = bench::dictatedNote(900, false);
  const std::string candidate = bench::dictatedNote(900, true);
  const auto terms = hundredTerms();
  for (auto _ : state)
    benchmark::DoNotOptimize(VoiceService::guardTerms(candidate, reference, terms));
}
BENCHMARK(BM_GuardTerms100TermsOn900Words)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
