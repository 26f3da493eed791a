// One frame of the video-call mock-up as the frame timer repaints it while a speaking cue is
// on: the whole 1200 × 720 call into an image, t moving on by a display frame each time. While
// dictating the self tile's level bars and pulsing ring move (the notes card open with two
// action items); before it, the remote participant's bars and ring.
#include "app/onboarding/mockups/meet/views/MeetScreen.h"
#include "bench/OffscreenQtBenchmarks.h"

#include <QImage>
#include <QPainter>

namespace orv {
namespace {

void meetFrame(benchmark::State& state, const AppScreenState& screen) {
  QImage image(1200, 720, QImage::Format_ARGB32_Premultiplied);
  MeetCall call = MeetCall::still(screen, 8.1e8);
  for (auto _ : state) {
    QPainter p(&image);
    MeetScreen::paint(p, QRectF(0, 0, 1200, 720), call);
    call.motion.t += 1.0 / 60;
  }
}

void meetFrameWhileDictating(benchmark::State& state) {
  meetFrame(state,
            {"Order the window package\nSend Daniel the revised drawings", true, true, false});
}
BENCHMARK(meetFrameWhileDictating)->Unit(benchmark::kMicrosecond);

void meetFrameWhileTheGuestTalks(benchmark::State& state) {
  meetFrame(state, {});
}
BENCHMARK(meetFrameWhileTheGuestTalks)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  return runOffscreenQtBenchmarks(argc, argv);
}
