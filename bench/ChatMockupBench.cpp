// The chat mock-up's cost per frame while it animates: one paint of the whole screen at
// 1200 × 720 on an offscreen image, rail, list, thread with its wallpaper and composer, in the
// state right after sending; and the wallpaper's share of it.
#include "app/onboarding/mockups/chat/views/WhatsAppDoodle.h"
#include "app/onboarding/mockups/chat/views/WhatsAppScreen.h"
#include "bench/OffscreenQtBenchmarks.h"

#include <QImage>
#include <QPainter>

namespace orv {
namespace {

void chatScreenPaint(benchmark::State& state) {
  QImage image(1200, 720, QImage::Format_ARGB32_Premultiplied);
  const AppScreenState sent{"Quote is done, sending it through tonight", false, true, true};
  for (auto _ : state) {
    QPainter p(&image);
    WhatsAppScreen::paint(p, QRectF(0, 0, 1200, 720), sent);
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(chatScreenPaint)->Unit(benchmark::kMillisecond);

// The wallpaper alone over the thread area of that screen: twenty strokes of the one tile path.
void chatWallpaperPaint(benchmark::State& state) {
  QImage image(1200, 720, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&image);
    WhatsAppDoodle::paint(p, QRectF(412, 64, 788, 584));
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(chatWallpaperPaint)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  return runOffscreenQtBenchmarks(argc, argv);
}
