// The onboarding stages' cost per display frame: a streak frame midway (cells, dots, counters,
// caption) and a speed frame, each painted into an offscreen image at natural size, and one
// tick of the shared frame timer with five stages on screen (the repaints it asks for are
// painted within the measured time).
#include "app/onboarding/flow/views/FrameTicker.h"
#include "app/onboarding/flow/views/SpeedRaceStageView.h"
#include "app/onboarding/flow/views/StreakStageView.h"
#include "base/ManualClock.h"
#include "bench/OffscreenQtBenchmarks.h"
#include "platform/screens/ReduceMotion.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

namespace orv {
namespace {

void paintStreakFrame(benchmark::State& state) {
  const StreakStage stage;
  QImage image(452, 248, QImage::Format_ARGB32_Premultiplied);
  double p = 0.3;
  for (auto _ : state) {
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    StreakStageView::paintFrame(painter, QRectF(0, 0, 452, 248), stage, p, 1);
    p = p > 0.99 ? 0.3 : p + 0.001;
  }
}
BENCHMARK(paintStreakFrame);

void paintSpeedFrame(benchmark::State& state) {
  const auto content = SpeedRaceStageView::contentFor(SpeedRaceFigures(162, 40));
  QImage image(452, 240, QImage::Format_ARGB32_Premultiplied);
  double growth = 0.2;
  for (auto _ : state) {
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    ComparisonBars::paintFrame(painter, QRectF(0, 0, 452, 240), content, growth);
    growth = growth > 0.99 ? 0.2 : growth + 0.001;
  }
}
BENCHMARK(paintSpeedFrame);

void frameTimerWithFiveStages(benchmark::State& state) {
  ReduceMotion::setReader([] { return false; });
  ManualClock clock;
  std::vector<std::unique_ptr<StreakStageView>> stages;
  for (int i = 0; i < 5; ++i) {
    stages.push_back(std::make_unique<StreakStageView>(clock));
    stages.back()->resize(452, 248);
    stages.back()->show();
  }
  QCoreApplication::processEvents();
  int repainted = 0;
  for (auto _ : state) {
    clock.advanceSeconds(1.0 / 60);
    repainted = FrameTicker::shared().tick();
    QCoreApplication::processEvents(); // the repaints
  }
  state.counters["repainted"] = repainted;
}
BENCHMARK(frameTimerWithFiveStages);

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  return runOffscreenQtBenchmarks(argc, argv);
}
