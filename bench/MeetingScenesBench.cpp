// The recording preview's cost per frame: the four layers of the call story (call window, the
// prompt card, the island asking and the pointer) drawn onto the 760-wide desktop canvas, every
// layer recomputed from the scene time as the stage does on each display frame. The clock moves
// a display frame each time, so the call window's kept picture is redrawn whenever its speaking
// cues move (every other frame).
#include "app/onboarding/scenes/views/OnbMtgMeetingContent.h"
#include "app/onboarding/scenes/views/OnbMtgStage.h"
#include "base/ManualClock.h"
#include "bench/BenchOnce.h"
#include "bench/OffscreenQtBenchmarks.h"

#include <QImage>
#include <QPainter>

namespace orv {
namespace {

void paintCallStoryLayers(benchmark::State& state) {
  ManualClock clock;
  const OnbMtgStage::Content content = [&clock](double t, OnbMtgPart part) {
    OnbMtgMeetingContent c{t, OnboardingMeetingMode::call, part};
    c.clock = &clock;
    return c.drawing();
  };
  QImage canvas(760, 494, QImage::Format_ARGB32_Premultiplied);
  double t = 2.0; // card shown, pointer gliding, island asking
  for (auto _ : state) {
    t += 1.0 / 60;
    clock.advanceSeconds(1.0 / 60);
    if (t > 2.6)
      t = 2.0;
    canvas.fill(Qt::black);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    OnbMtgStage::paintLayers(p, t, content);
    p.end();
    benchmark::DoNotOptimize(canvas.constBits());
  }
}
BENCHMARK(paintCallStoryLayers)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::iterations(120));

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  return runOffscreenQtBenchmarks(argc, argv);
}
