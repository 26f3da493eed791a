// The onboarding scenes' cost per frame: the account-sync illustration halfway through the
// card's flight, and the style stage with the WhatsApp take typing, both at their natural size.
#include "app/onboarding/flow/OnboardingStyleChoices.h"
#include "app/onboarding/scenes/views/AccountSyncStageView.h"
#include "app/onboarding/scenes/views/OnboardingIntelligenceLeftScene.h"
#include "base/ManualClock.h"
#include "bench/OffscreenQtBenchmarks.h"
#include "platform/screens/ReduceMotion.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace orv {
namespace {

void paintAccountSyncFrame(benchmark::State& state) {
  const AccountSyncStage stage;
  QImage image(int(stage.stageW), int(stage.outerHeight()), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::black);
    QPainter p(&image);
    AccountSyncStageView::paintFrame(p, QRectF(0, 0, stage.stageW, stage.outerHeight()), stage,
                                     0.46, 1);
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(paintAccountSyncFrame);

void paintStyleStageFrame(benchmark::State& state) {
  ReduceMotion::setReader([] { return false; });
  ManualClock clock;
  OnboardingStyleChoices choices;
  OnboardingIntelligenceLeftScene scene(choices, "Sam", clock);
  scene.resize(560, 720);
  scene.show();
  QApplication::processEvents();
  clock.advanceSeconds(1.5); // typing has begun
  QImage image(scene.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::black);
    scene.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(paintStyleStageFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  return runOffscreenQtBenchmarks(argc, argv);
}
