// One Meet roster read over a call page of 2,500 elements: a browser window, its page found
// three levels down, 50 participant tiles of 49 controls each, every one labelled.
#include "app/meetings/actions/MeetParticipantsReader.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orv;

void BM_RosterReadOf2500Elements(benchmark::State& state) {
  ScriptedAccessibility accessibility;
  ScriptedWorkspace workspace;
  workspace.setRunningApplications({{{"Chrome", "com.google.Chrome", 10}}});
  const int window = accessibility.addNode({AccessibilityRole::frame, "Meet"});
  accessibility.setApplicationWindows(10, {window});
  int parent = accessibility.addNode({AccessibilityRole::panel}, window);
  ScriptedAccessibility::Node pageNode{AccessibilityRole::documentWeb, "Meet"};
  pageNode.documentAttributes["DocURL"] = "https://meet.google.com/abc-defg-hij";
  const int page = accessibility.addNode(pageNode, accessibility.addNode({}, parent));
  int elements = 4;
  for (int tile = 0; elements < 2500; ++tile) {
    const std::string name =
        "Person " + std::string(1, char('A' + tile % 26)) + std::to_string(tile);
    const int box = accessibility.addNode({AccessibilityRole::section, name + "'s video"}, page);
    ++elements;
    for (int i = 0; i < 48 && elements < 2500; ++i, ++elements)
      accessibility.addNode({AccessibilityRole::pushButton,
                             std::nullopt,
                             {},
                             {},
                             false,
                             (i % 2 ? "Pin " : "More options for ") + name},
                            box);
  }
  SystemClock clock;
  size_t people = 0;
  for (auto _ : state) {
    auto roster = MeetParticipantsReader::read({accessibility, workspace, clock});
    people = roster.others.size();
    benchmark::DoNotOptimize(roster);
  }
  state.counters["people"] = double(people);
}
BENCHMARK(BM_RosterReadOf2500Elements)->Unit(benchmark::kMillisecond);

} // namespace
