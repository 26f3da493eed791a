// One change of the formatting rules with 200 rules of 20 places each: the whole file is
// encoded and written atomically on the calling (main) thread, as every change does.
#include "app/settings/FormattingRulesStore.h"
#include "bench/BenchOnce.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace orv;
namespace fs = std::filesystem;

namespace {

void BM_SaveOf200RulesWith20PlacesEach(benchmark::State& state) {
  const fs::path folder =
      fs::temp_directory_path() / ("orv-bench-formatting-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  FormattingRulesStore store(folder / "OrvindleMac" / "formatting-rules.json");
  for (int i = 0, rules = orv::bench::sized(200, 20); i < rules; ++i) {
    auto rule = store.addCustomRule("Rule " + std::to_string(i));
    rule.prompt = "Short sentences, no greeting, keep the product names exactly as said.";
    for (int p = 0; p < 20; ++p)
      rule.scopes.push_back({FormattingRules::Scope::Kind::site,
                             "site" + std::to_string(p) + ".example" + std::to_string(i) + ".com"});
    store.update(rule);
  }
  auto rule = store.customRules().front();
  bool on = true;
  for (auto _ : state) {
    on = !on;
    rule.isEnabled = on;
    store.update(rule); // replaces the rule and saves the whole file
  }
  if (store.lastSaveError())
    state.SkipWithError(store.lastSaveError()->c_str());
  state.counters["fileBytes"] = double(fs::file_size(store.fileURL()));
  fs::remove_all(folder);
}
BENCHMARK(BM_SaveOf200RulesWith20PlacesEach)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
