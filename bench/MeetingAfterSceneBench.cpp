// The after-meeting preview's cost per frame at a stage's size: the whole picture (desktop,
// windows, cards, island, pointer) at 8 s, when the note is up, and at 6.85 s, when the call
// window and the note are both drawn halfway through their cross-fade.
#include "app/onboarding/scenes/views/OnbMtgStage.h"
#include "app/onboarding/scenes/views/OnboardingMeetingAfterScene.h"
#include "base/ManualClock.h"
#include "bench/BenchOnce.h"
#include "bench/OffscreenQtBenchmarks.h"
#include "platform/screens/ReduceMotion.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <chrono>

namespace orv {
namespace {

void paintAfterFrame(benchmark::State& state, double seconds) {
  ReduceMotion::setReader([] { return false; });
  ManualClock clock;
  OnboardingMeetingAfterScene scene(clock);
  scene.resize(560, 420);
  scene.show();
  QApplication::processEvents();
  clock.advance(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds)));
  QImage image(scene.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    scene.stage()->paintScene(p, QSizeF(scene.size()));
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["t"] = scene.stage()->sceneTime();
}

void paintAfterFrameAt8s(benchmark::State& state) {
  paintAfterFrame(state, 8);
}
BENCHMARK(paintAfterFrameAt8s)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::iterations(60));

void paintAfterFrameMidCrossFade(benchmark::State& state) {
  paintAfterFrame(state, 6.85);
}
BENCHMARK(paintAfterFrameMidCrossFade)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::iterations(60));

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  return runOffscreenQtBenchmarks(argc, argv);
}
