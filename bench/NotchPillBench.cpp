// The notch pill's cost: one second of a shown pill while recording (30 recorder polls and 60
// repaints of the whole panel content), and splitting a long draft into the card's lines, cold
// (measured with the UI font) and cached (the same draft and width again).
#include "app/notch/views/NotchDraftMeasure.h"
#include "app/notch/views/NotchPillView.h"
#include "base/ManualClock.h"
#include "bench/OffscreenQtBenchmarks.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace orv {
namespace {

void BM_ShownPillSecond(benchmark::State& state) {
  ManualClock clock;
  FloatingPanelViewModel model;
  model.destination = DestinationBadge::Model{{}, "Text Editor", {}, "Casual"};
  auto presence = std::make_shared<NotchPillPresence>();
  presence->setPresented(true);
  PanelSources sources;
  float level = 0;
  sources.audioLevel = [&level] { return level; };
  sources.recordingTime = [] { return 3.0; };
  NotchPillView view({model, presence, 185, 32}, sources, clock, clock);
  view.resize(464, 156);
  view.appear();
  view.settle();
  QImage image(464, 156, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    for (int frame = 0; frame < 60; ++frame) {
      if (frame % 2 == 0) {
        level = level > 1 ? 0 : level + 0.07f;
        view.poll();
      }
      image.fill(Qt::transparent);
      view.render(&image);
      clock.advanceSeconds(1.0 / 60);
    }
  }
}
BENCHMARK(BM_ShownPillSecond)->Unit(benchmark::kMillisecond);

std::string longDraft() {
  std::string draft;
  for (int i = 0; i < 40; ++i)
    draft += "- Check that `make test` passes on the build machine before line " +
             std::to_string(i) + " is merged into the main branch\n";
  return draft;
}

void BM_DraftLinesCold(benchmark::State& state) {
  const std::string draft = longDraft();
  for (auto _ : state) {
    NotchDraftMeasure measure;
    benchmark::DoNotOptimize(measure.lines(draft, 348).size());
  }
}
BENCHMARK(BM_DraftLinesCold)->Unit(benchmark::kMicrosecond);

void BM_DraftLinesCached(benchmark::State& state) {
  const std::string draft = longDraft();
  NotchDraftMeasure measure;
  measure.lines(draft, 348);
  for (auto _ : state)
    benchmark::DoNotOptimize(measure.lines(draft, 348).size());
}
BENCHMARK(BM_DraftLinesCached)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  return runOffscreenQtBenchmarks(argc, argv);
}
