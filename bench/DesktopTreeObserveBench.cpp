// One meeting observation over real AT-SPI: a browser window whose Meet page holds 100, 500 or
// 1,500 elements, the "Leave call" button the last one reached, read through AT-SPI's D-Bus
// interfaces on a private desktop (Xvfb, openbox, session and accessibility buses). The scan's
// budget is 1.5 s; the counter "found" is 1 when the call was found within it.
#include "platform/accessibility/AccessibilityBus.h"
#include "platform/accessibility/DbusAccessibility.h"
#include "platform/workspace/ScriptedWorkspace.h"
#include "services/ambrelle/GoogleAmbrelle.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <future>

#include "bench/BenchOnce.h"
#include "platform/workspace/tests/support/OpenboxDesktop.h"

namespace {
using namespace orv;
using json = nlohmann::json;

// A page of `count` sections of 49 buttons (48 in the first), the last of them the leave button:
// 50 elements a section with the page, read breadth first, so the leave button is the last one
// the scan reaches.
json meetWindow(int count) {
  json sections = json::array();
  for (int s = 0; s < count; ++s) {
    json buttons = json::array();
    for (int b = s == 0 ? 1 : 0; b < 49; ++b)
      buttons.push_back({{"role", "push button"}, {"name", "Tile " + std::to_string(b)}});
    sections.push_back({{"role", "section"}, {"children", std::move(buttons)}});
  }
  sections.back()["children"].back()["name"] = "Leave call";
  json page = {{"role", "document web"},
               {"url", "https://meet.google.com/abc-defg-hij"},
               {"children", std::move(sections)}};
  return json::array({{{"role", "frame"},
                       {"name", "Meet - Google Chrome"},
                       {"children", json::array({std::move(page)})}}});
}

// The argument is the page's number of elements.
void BM_ObserveOverADesktopMeetPage(benchmark::State& state) {
  orv::testing::OpenboxDesktop desktop;
  std::string failed = desktop.start();
  if (failed.empty())
    failed = desktop.startSessionBus();
  if (failed.empty() && !AccessibilityBus::enable(5000, &failed) && failed.empty())
    failed = "accessibility could not be turned on";
  if (!failed.empty()) {
    state.SkipWithError(failed.c_str());
    desktop.stop();
    return;
  }
  auto browser = desktop.openProgram({ORV_ACCESSIBLE_TREE_WINDOW, "google-chrome", "Google-chrome",
                                      meetWindow(int(state.range(0) / 50)).dump()});
  DbusAccessibility accessibility({[&] { return int(browser.pid); }});
  ScriptedWorkspace workspace;
  workspace.setRunningApplications(
      {{{"Chrome", "com.google.Chrome", browser.pid}, Workspace::ActivationPolicy::regular}});
  GoogleAmbrelle detector(accessibility, Clock::system(), workspace);
  auto observe = [&] {
    std::promise<GoogleAmbrelle::Observation> answer;
    detector.observe(std::nullopt, [&](GoogleAmbrelle::Observation o) { answer.set_value(o); });
    return answer.get_future().get();
  };
  if (!orv::testing::OpenboxDesktop::waitFor(
          [&] { return accessibility.focusedWindow(browser.pid) != nullptr; })) {
    state.SkipWithError("the page is not on the accessibility bus");
    desktop.stop();
    return;
  }
  int found = 0;
  for (auto _ : state)
    found += observe().kind == GoogleAmbrelle::Observation::Kind::active;
  state.counters["found"] = double(found) / double(state.iterations());
  desktop.stop();
}
BENCHMARK(BM_ObserveOverADesktopMeetPage)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::iterations(5));

} // namespace

BENCHMARK_MAIN();
