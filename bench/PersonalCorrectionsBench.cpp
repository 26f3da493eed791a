// Applying 100 personal corrections to a 900-word transcript.
#include "app/dictation/corrections/PersonalCorrections.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace orv;

namespace {

std::vector<PersonalCorrections::Rule> hundredRules() {
  std::vector<PersonalCorrections::Rule> rules;
  // Even and odd rules differ in shape: rule 7 listens for "mishear7" and rule 8 for "brand 8x".
  // The closing x keeps "brand 2x" from being the start of "brand 20x", while "mishear1" does
  // begin "mishear11".
  for (int i = 0; i < 100; ++i) {
    char id[37];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", i);
    // Half single words, half two-word phrases, as people save them.
    std::string source = i % 2 ? "mishear" + std::to_string(i) : "brand " + std::to_string(i) + "x";
    rules.push_back({id, source, "Spelling" + std::to_string(i)});
  }
  return rules;
}

// Half of the hundred sources occur in the text, once each as whole words: mishear1 to mishear59
// in thirty slots, brand 0x to brand 38x in twenty. The two tests never claim the same slot, since
// modulo 15 they leave 7 and 11.
std::string transcript() {
  const char* filler[] = {"so",      "we",  "talked", "about", "the",
                          "pricing", "for", "next",   "week",  "and"};
  std::string text;
  for (int i = 0; i < 900; ++i) {
    if (i % 30 == 7)
      text += "mishear" + std::to_string((i / 30) * 2 + 1);
    else if (i % 45 == 11)
      text += "brand " + std::to_string((i / 45) * 2) + "x";
    else
      text += filler[i % 10];
    // Slot 11 holds "brand 0x" and also ends a sentence, so some sources are followed by a full
    // stop.
    text += i % 12 == 11 ? ". " : " ";
  }
  return text;
}

void BM_Apply100CorrectionsTo900Words(benchmark::State& state) {
  auto rules = hundredRules();
  auto text = transcript();
  PersonalCorrections::apply(text, rules); // matchers compiled once, as after the first take
  for (auto _ : state)
    benchmark::DoNotOptimize(PersonalCorrections::apply(text, rules));
}
BENCHMARK(BM_Apply100CorrectionsTo900Words)->Unit(benchmark::kMicrosecond);

void BM_Validate100Corrections(benchmark::State& state) {
  auto rules = hundredRules();
  for (auto _ : state)
    benchmark::DoNotOptimize(PersonalCorrections::validated(rules));
}
BENCHMARK(BM_Validate100Corrections)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
