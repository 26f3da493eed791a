// The mock-ups' per-frame and per-draw costs: the take's state at one moment (one progress and
// one takeState, as the player does on every display refresh), the first parse of a long icon
// path, the draw of the same path once cached (a look-up and one fitting transform), and one
// whole paint of the mail screen at its design size with the take's text typed.
#include "app/onboarding/mockups/AppScreenTimeline.h"
#include "app/onboarding/mockups/mail/views/GmailScreen.h"
#include "app/onboarding/mockups/views/GmailSVGShape.h"
#include "bench/OffscreenQtBenchmarks.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <string>

namespace orv {
namespace {

void takeStatePerFrame(benchmark::State& state) {
  const WordEnds words =
      wordEndIndices("Running about ten minutes late, start without me and I will catch up");
  const AppScreenTimeline row = AppScreenTimeline::inUse(AppScreenKind::gmail, true);
  double t = 0;
  for (auto _ : state) {
    const double p = progress(t, row.cycle, true, true);
    benchmark::DoNotOptimize(takeState(p, t, words, row));
    t += 1.0 / 60;
  }
}
BENCHMARK(takeStatePerFrame);

// A gear of twelve teeth with a round hole, in a 24 × 24 box: lines, relative arcs, curves and
// numbers run together, about as long as the longest icon the mock-ups draw.
std::string gearPath() {
  std::string d = "M12 2.5";
  for (int i = 0; i < 12; ++i) {
    const double a = (i + 0.5) * M_PI / 6, b = (i + 1) * M_PI / 6;
    d +=
        "L" + std::to_string(12 + 9.5 * std::sin(a)) + "," + std::to_string(12 - 9.5 * std::cos(a));
    d += "a9.5 9.5 0 0 1 " + std::to_string(9.5 * (std::sin(b) - std::sin(a))) + " " +
         std::to_string(-9.5 * (std::cos(b) - std::cos(a)));
    d += "c.4.2.6-.1.8-.3";
  }
  return d + "zM12 8.5a3.5 3.5 0 1 0 0 7a3.5 3.5 0 1 0 0-7z";
}

void firstParseOfAnIconPath(benchmark::State& state) {
  const std::string d = gearPath();
  for (auto _ : state)
    benchmark::DoNotOptimize(GmailSVGShape::parsePathData(d));
  state.counters["chars"] = double(d.size());
}
BENCHMARK(firstParseOfAnIconPath);

void cachedFittedDraw(benchmark::State& state) {
  const GmailSVGShape shape{gearPath(), QRectF(0, 0, 24, 24)};
  double side = 16;
  for (auto _ : state) {
    benchmark::DoNotOptimize(shape.path(QRectF(10, 20, side, side)));
    side = side > 40 ? 16 : side + 1;
  }
}
BENCHMARK(cachedFittedDraw);

void mailScreenPaint(benchmark::State& state) {
  QImage image(1200, 720, QImage::Format_ARGB32_Premultiplied);
  const GmailScreen screen{{"Hi Hannah, the revised kitchen quote is attached with the two extra "
                            "circuits included. Let me know if you would like to go through it "
                            "on site this week.",
                            false, true, false}};
  { // the icons' paths parsed once, as after the first frame
    QPainter warm(&image);
    screen.paint(warm, QRectF(0, 0, 1200, 720));
  }
  for (auto _ : state) {
    QPainter p(&image);
    screen.paint(p, QRectF(0, 0, 1200, 720));
  }
}
BENCHMARK(mailScreenPaint)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  return runOffscreenQtBenchmarks(argc, argv);
}
