// The meeting prompt's cost while a recording is shown in the collapsed band: one iteration is
// one second of it, 60 display frames that redraw the level bars (their own region of the
// view), the running time redrawn four times, and 60 ticks of the pointer poll. The CPU time of
// an iteration is the CPU the band takes per second on screen.
#include "app/meetings/capture/MeetingAudioLevels.h"
#include "app/meetings/prompt/MeetingPromptPanel.h"
#include "app/meetings/prompt/views/MeetingNotchLevelBars.h"
#include "app/meetings/prompt/views/MeetingNotchView.h"
#include "base/ManualClock.h"
#include "bench/OffscreenQtBenchmarks.h"
#include "platform/screens/ScriptedScreens.h"

#include <QImage>

namespace orv {
namespace {

struct BenchPromptWindow final : MeetingPromptPanel::Window {
  ScreenRect frame() const override { return frame_; }
  void setFrame(const ScreenRect& f) override { frame_ = f; }
  void setInteractiveRect(const ScreenRect& r) override { rect_ = r; }
  ScreenRect interactiveRect() const override { return rect_; }
  bool isVisible() const override { return shown; }
  double alpha() const override { return 1; }
  void setAlpha(double, bool) override {}
  bool ignoresMouse() const override { return ignores; }
  void setIgnoresMouse(bool i) override { ignores = i; }
  void orderFront(bool) override { shown = true; }
  void orderOut() override { shown = false; }
  ScreenRect frame_, rect_;
  bool shown = false, ignores = false;
};

void BM_RecordingBandSecond(benchmark::State& state) {
  ManualClock clock;
  NotificationCenter notifications{clock};
  ScriptedScreens screens;
  screens.setScreens({ScriptedScreens::make(0, 0, 1920, 1080, 32, 1)});
  screens.setPointer({300, 300}); // away from the band: the poll only checks
  MeetingPromptPanel panel({screens, clock, clock, notifications,
                            [](MeetingPromptModel&, MeetingPromptPanel::RootCallbacks) {
                              return std::make_unique<BenchPromptWindow>();
                            },
                            [] { return false; }});
  panel.showRecording(clock.wallNow());
  MeetingNotchView view(panel.model(), {}, clock);
  view.resize(520, 320);
  view.show();
  clock.advanceSeconds(1); // the indicator's entrance done
  const QRect bars = view.levelBars()->geometry();
  const QRect timer = view.trailingWing().toAlignedRect();
  QImage image(520, 320, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    for (int frame = 0; frame < 60; ++frame) {
      MeetingAudioLevels::microphone = {float(frame % 7) / 7,
                                        toSeconds(clock.now().time_since_epoch())};
      clock.advanceSeconds(1.0 / 60); // one pointer tick
      view.render(&image, bars.topLeft(), QRegion(bars));
      if (frame % 15 == 0)
        view.render(&image, timer.topLeft(), QRegion(timer));
    }
  }
}
BENCHMARK(BM_RecordingBandSecond)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  return runOffscreenQtBenchmarks(argc, argv);
}
