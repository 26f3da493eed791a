// The dictation previews' cost per frame at a stage's size: each scene 3 s into its first
// cycle, the pill listening and the words typing. The mock window's picture is kept between
// frames as on screen, so a frame is the desktop, the keys and the pill over it.
#include "app/onboarding/scenes/views/OnboardingCmdFnScene.h"
#include "app/onboarding/scenes/views/OnboardingFnFnScene.h"
#include "base/ManualClock.h"
#include "bench/BenchOnce.h"
#include "bench/OffscreenQtBenchmarks.h"
#include "platform/screens/ReduceMotion.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace orv {
namespace {

template <typename Scene>
void paintListeningFrame(benchmark::State& state, Scene& scene, ManualClock& clock) {
  scene.resize(560, 420);
  scene.show();
  QApplication::processEvents();
  clock.advanceSeconds(3);
  QImage image(scene.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    clock.advanceSeconds(1.0 / 60); // the pill's wave moves between frames
    image.fill(Qt::black);
    QPainter p(&image);
    scene.paintScene(p, QSizeF(scene.size()));
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

void paintFnFnFrame(benchmark::State& state) {
  ReduceMotion::setReader([] { return false; });
  ManualClock clock;
  OnboardingFnFnScene scene(clock, clock);
  paintListeningFrame(state, scene, clock);
}
BENCHMARK(paintFnFnFrame)->Unit(benchmark::kMillisecond)->Iterations(orv::bench::iterations(60));

void paintCmdFnFrame(benchmark::State& state) {
  ReduceMotion::setReader([] { return false; });
  ManualClock clock;
  OnboardingCmdFnScene scene("Sam", clock, clock);
  paintListeningFrame(state, scene, clock);
}
BENCHMARK(paintCmdFnFrame)->Unit(benchmark::kMillisecond)->Iterations(orv::bench::iterations(60));

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  return runOffscreenQtBenchmarks(argc, argv);
}
