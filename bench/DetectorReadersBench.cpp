// The detector service's reads over AT-SPI's D-Bus interfaces on a desktop of the benchmark's
// own (a private X server with the accessibility bus): the focused field of a Qt window holding
// 20,000 characters, and the harvest of an editor-like window's title and field.
#include "app/dictation/panel/views/tests/desktop/ChildProcess.h"
#include "app/testkit/XvfbSession.h"
#include "bench/BenchOnce.h"
#include "platform/accessibility/DbusAccessibility.h"
#include "services/ambrelle/CodingIdentifierHarvester.h"
#include "services/ambrelle/FocusedFieldReader.h"

#include <benchmark/benchmark.h>

namespace {
using namespace orv;

// A Qt window with `text` in its focused field, ready to be read; nothing when it never is.
struct ReadyWindow {
  ReadyWindow(const std::string& text, const std::string& title)
      : window(test::fieldWindow(text, title)),
        accessibility({[this] { return int(window.pid); }}) {}
  bool ready() {
    accessibility.requestTrust();
    return orv::testing::XvfbSession::waitFor(
        [&] {
          return window.printed("ready") &&
                 FocusedFieldReader::read(accessibility, window.pid).status ==
                     FocusedFieldReader::Status::read;
        },
        15000);
  }
  test::ChildProcess window;
  DbusAccessibility accessibility;
};

// The Qt window answers on its own event loop; this process's loop needs no turns meanwhile.
void BM_FocusedFieldOf20000Characters(benchmark::State& state) {
  orv::testing::XvfbSession::withAccessibilityBus();
  orv::testing::XvfbSession::ensure();
  std::string text;
  while (text.size() < 20000)
    text += "let userId = 42; ";
  text.resize(20000);
  ReadyWindow ready(text, "Notes");
  if (!ready.ready()) {
    state.SkipWithError("the field could not be read");
    return;
  }
  for (auto _ : state) {
    auto snapshot = FocusedFieldReader::read(ready.accessibility, ready.window.pid);
    if (snapshot.value.size() != 20000)
      state.SkipWithError("the field read short");
    benchmark::DoNotOptimize(snapshot);
  }
}

void BM_HarvestOfAnEditorWindow(benchmark::State& state) {
  orv::testing::XvfbSession::withAccessibilityBus();
  orv::testing::XvfbSession::ensure();
  std::string text;
  while (text.size() < 20000)
    text += "const userProfile = await fetchUser(userId); ";
  text.resize(20000);
  ReadyWindow ready(text, "server.py \u2014 MyProject");
  if (!ready.ready()) {
    state.SkipWithError("the field could not be read");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(
        CodingIdentifierHarvester::harvest(ready.accessibility, ready.window.pid));
}

BENCHMARK(BM_FocusedFieldOf20000Characters)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(orv::bench::minTime(2));
BENCHMARK(BM_HarvestOfAnEditorWindow)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(orv::bench::minTime(2));

} // namespace

BENCHMARK_MAIN();
