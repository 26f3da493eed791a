// Person styles at their caps: the habits of a style of 1,500 samples of up to 1,500
// characters, one more batch of samples for such a style (the file rewritten whole), the parse
// of a 100,000-line chat export, the clean-up of a 300-word reply for such a style and the body
// of a 300-word take.
#include "app/styles/PersonStyleStore.h"
#include "app/styles/text/PersonCleanup.h"
#include "app/styles/text/PersonOpeners.h"
#include "app/styles/text/PersonStyleHabits.h"
#include "app/styles/text/WhatsAppExportParser.h"
#include "base/MainExecutor.h"
#include "base/ManualClock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace {

// A message of varied shape: greeting, body lines with emoji, sign-off; some up to 1,500
// characters.
std::string sample(int i) {
  std::string text = i % 3 ? "Hey Sam!\n" : "Morning all,\n";
  if (i % 5 == 0)
    text += "Hope you're well!\n";
  const int lines = 1 + i % 6;
  for (int l = 0; l < lines; ++l)
    text += "Line " + std::to_string(l) + " of message " + std::to_string(i) +
            (l % 2 ? " & the colour plan 👍🏽\n" : " and then... more 😂\n");
  if (i % 7 == 0)
    while (text.size() < 1400)
      text += "A longer paragraph about the launch, the budget and the next steps. ";
  text += i % 4 ? "Cheers,\nTom" : "Thanks";
  return text;
}

struct FullStyle {
  FullStyle() {
    orv::MainExecutor::install(&clock);
    std::filesystem::create_directories(folder);
    style = store.addStyle("Tom Hill");
    std::vector<std::string> texts;
    for (int i = 0; i < 1500; ++i)
      texts.push_back(sample(i));
    store.addSamples(texts, orv::PersonStyle::Sample::Source::export_, style.id);
    style = *store.styleWithID(style.id);
  }
  ~FullStyle() {
    orv::MainExecutor::install(nullptr);
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orv-bench-people-" + std::to_string(::getpid()));
  orv::ManualClock clock;
  orv::SettingsStore settings{folder / "settings.json"};
  orv::PersonStyleStore store{folder / "Orvindle", settings, {}, clock};
  orv::PersonStyle style;
};

void BM_LearnFullStyle(benchmark::State& state) {
  FullStyle f;
  for (auto _ : state)
    benchmark::DoNotOptimize(orv::PersonStyleHabits::init(f.style));
}
BENCHMARK(BM_LearnFullStyle)->Unit(benchmark::kMillisecond);

void BM_AddSamplesToFullStyle(benchmark::State& state) {
  FullStyle f;
  int n = 0;
  for (auto _ : state) {
    f.store.addSamples({"A new sample " + std::to_string(n++)},
                       orv::PersonStyle::Sample::Source::pasted, f.style.id);
    f.clock.runPending();
  }
}
BENCHMARK(BM_AddSamplesToFullStyle)->Unit(benchmark::kMillisecond);

void BM_ParseExport(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 100'000; ++i) {
    if (i % 4 == 3) {
      text += "and a second line of message " + std::to_string(i) + "\n";
      continue;
    }
    text += "[31/01/2024, " + std::to_string(1 + i % 12) + ":15:07\u202Fpm] " +
            (i % 2 ? "Ann Lee" : "Bo") + ": message number " + std::to_string(i) +
            (i % 50 == 0 ? " <This message was edited>\n" : "\n");
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(orv::WhatsAppExportParser::parse(text));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseExport)->Unit(benchmark::kMillisecond);

// Words of a dictated message, with the clauses, questions and closers the clean-up reshapes.
std::string words300(bool reply) {
  std::string text = reply ? "Sure! Here's your message:\n\nHey Jo,\n\n" : "Um, hey Jo, ";
  const char* clauses[] = {"the van is booked for Friday and the trailer too",
                           "can you bring the plans", "I wanted to let you know it's on",
                           "dont forget the tent \u2014 its going right now",
                           "any news on the key"};
  int words = 0;
  for (int i = 0; words < 300; ++i) {
    const std::string clause = clauses[i % 5];
    text += clause + (i % 3 == 2 ? ". " : ", ");
    words += int(std::count(clause.begin(), clause.end(), ' ')) + 1;
    if (reply && i % 6 == 5)
      text += "\n";
  }
  text += reply ? "Let me know what you think \U0001F44D\n\nCheers,\nSam" : "cheers mate";
  return text;
}

void BM_CleanPersonOutput(benchmark::State& state) {
  FullStyle f;
  const auto habits = orv::PersonStyleHabits::init(f.style);
  const std::string reply = words300(true);
  const std::string body = orv::OnDeviceStyler::personBody(words300(false), "Jo", habits);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        orv::OnDeviceStyler::cleanPersonOutput(reply, f.style, "Alex", habits, body, "Jo"));
}
BENCHMARK(BM_CleanPersonOutput)->Unit(benchmark::kMillisecond);

void BM_PersonBody(benchmark::State& state) {
  orv::PersonStyleHabits habits;
  habits.openingLine = "Hope you're well!";
  const std::string take = words300(false);
  for (auto _ : state)
    benchmark::DoNotOptimize(orv::OnDeviceStyler::personBody(take, "Jo", habits));
}
BENCHMARK(BM_PersonBody)->Unit(benchmark::kMicrosecond);

// A take that is a greeting and a long run of line breaks: the body costs in proportion to its
// length (a few milliseconds for 16 KiB), not its square.
void BM_PersonBodyOfLineBreaks(benchmark::State& state) {
  const orv::PersonStyleHabits habits;
  std::string take = "Hey Jo,";
  while (take.size() < size_t(state.range(0)))
    take += "\r\n";
  take += "um so";
  for (auto _ : state)
    benchmark::DoNotOptimize(orv::OnDeviceStyler::personBody(take, "Jo", habits));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PersonBodyOfLineBreaks)
    ->Arg(4096)
    ->Arg(16384)
    ->Arg(65536)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
