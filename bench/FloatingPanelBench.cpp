// The floating panel's per-frame work: a level meter tick (60 a second) and a repaint of the
// recording pill, each with the heap allocations it makes per iteration ("allocs" counter).
#include "app/dictation/take/MiniWaveformLevels.h"
#include "app/dictation/take/views/FloatingRecordingPanelView.h"
#include "base/ManualClock.h"
#include "bench/OffscreenQtBenchmarks.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace orv {
namespace {

void BM_MeterTick(benchmark::State& state) {
  MiniWaveformLevels levels;
  double level = 0;
  const long before = allocations.load();
  for (auto _ : state) {
    level = level > 1 ? 0 : level + 0.037;
    levels.tick(level, 10);
    benchmark::DoNotOptimize(levels.barLevels());
  }
  state.counters["allocs"] =
      benchmark::Counter(double(allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MeterTick);

void BM_PillRepaint(benchmark::State& state) {
  ManualClock clock;
  FloatingPanelViewModel model;
  model.destination = DestinationBadge::Model{{}, "Text Editor", {}, "Casual"};
  FloatingRecordingPanelView view(model, {}, {}, clock, clock);
  view.resize(520, 260);
  view.settle();
  QImage image(520, 260, QImage::Format_ARGB32_Premultiplied);
  const long before = allocations.load();
  for (auto _ : state) {
    image.fill(Qt::transparent);
    view.render(&image);
    clock.advanceSeconds(1.0 / 60);
  }
  state.counters["allocs"] =
      benchmark::Counter(double(allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PillRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  return runOffscreenQtBenchmarks(argc, argv);
}
