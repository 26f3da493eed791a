// The notch moments' cost: one frame of the streak card while it animates, and the main
// thread's longest stall while a dropped file of the largest accepted size is read (the read
// runs on a worker; the main thread only hands it over and takes the text).
#include "app/notch/NotchMomentController.h"
#include "app/notch/views/NotchMomentView.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "bench/OffscreenQtBenchmarks.h"
#include "platform/screens/ScriptedScreens.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace orv {
namespace {

// A panel with no window behind it: it only remembers whether it was ordered front or out, so no
// window system cost enters the figures.
struct BenchMomentPanel : NotchMomentController::Panel {
  void setFrame(const ScreenRect&) override {}
  void setCardSize(NotchMoment::Size) override {}
  void setAllowsKey(bool) override {}
  void setIgnoresMouse(bool) override {}
  bool isVisible() const override { return shown; }
  void orderFront(bool) override { shown = true; }
  void orderOut() override { shown = false; }
  bool shown = false;
};

struct BenchMoments {
  // The process id keeps two runs at the same time out of each other's folder.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orv-bench-moments-" + std::to_string(::getpid()));
  ManualClock clock;
  NotificationCenter notifications{clock};
  ScriptedScreens screens;
  // Built in the constructor body, since its file lies in a folder that has to be created first.
  std::unique_ptr<SettingsStore> settings;
  WorkerPool reader{1};
  // Declared last and so destroyed first, before the clock, screens, settings and worker it was
  // given.
  std::unique_ptr<NotchMomentController> moments;
  BenchMoments() {
    std::filesystem::create_directories(folder);
    settings = std::make_unique<SettingsStore>(folder / "settings.json");
    screens.setScreens({ScriptedScreens::make(0, 0, 1440, 900, 32, 1)});
    moments = std::make_unique<NotchMomentController>(NotchMomentController::Environment{
        screens, clock, clock, notifications, *settings, reader,
        std::make_shared<VoiceSampleImporter>(),
        [](NotchMomentController&) { return std::make_shared<BenchMomentPanel>(); },
        [] { return false; }, [] { return false; }});
  }
  ~BenchMoments() { std::filesystem::remove_all(folder); }
};

void BM_StreakCardFrame(benchmark::State& state) {
  BenchMoments f;
  NotchMomentView view(*f.moments, f.clock, f.clock, {});
  view.resize(500, 362);
  f.moments->show(NotchMoment::streak(7), std::nullopt);
  // Runs what is already queued on the clock now, so that it does not fall into the first timed
  // frame.
  f.clock.runPending();
  QImage image(500, 362, QImage::Format_ARGB32_Premultiplied);
  // Moves the card's start back instead of the clock forward: frame 0 shows 0 s, frame 89 about
  // 1.48 s, and frame 90 starts over at 0 s.
  int frame = 0;
  for (auto _ : state) {
    // Cycles through the card's first 1.5 s, where everything moves.
    f.moments->model().startedAt = f.clock.now() - seconds((frame++ % 90) / 60.0);
    // The image is reused, so the last frame has to be wiped or see-through parts would pile up.
    image.fill(Qt::transparent);
    view.render(&image);
  }
}
BENCHMARK(BM_StreakCardFrame)->Unit(benchmark::kMicrosecond);

// Times each piece of main thread work on its own, first the hand-over of the drop and then each
// batch of pending clock work, and keeps the longest.
void BM_CappedDropStall(benchmark::State& state) {
  BenchMoments f;
  const auto file = f.folder / "sample.txt";
  {
    // The stream lives in its own scope so that the file is flushed and closed before the first
    // drop reads it.
    std::ofstream out(file, std::ios::binary);
    const std::string line = "Thanks for the notes, I will send the draft tomorrow morning.\n";
    // Writes whole lines only while the next one still fits, so the file ends at the limit or less
    // than a line below it.
    for (std::size_t n = 0; n + line.size() <= VoiceSampleImporter::maximumFileBytes;
         n += line.size())
      out << line;
  }
  using Steady = std::chrono::steady_clock;
  // Kept across the iterations, so the counter is the worst case of the run and not an average.
  double longest = 0;
  for (auto _ : state) {
    NotchMomentModel& model = f.moments->model();
    // The wait below ends as soon as teachText is filled, so text left from the previous drop
    // would end it at once.
    model.resetTeach();
    auto t0 = Steady::now();
    model.handleDrop({{file}, {}});
    longest =
        std::max(longest, std::chrono::duration<double, std::micro>(Steady::now() - t0).count());
    // Only arriving text ends this wait, so the sample must be a file that is accepted and not
    // empty.
    while (model.teachText.empty()) {
      t0 = Steady::now();
      const int ran = f.clock.runPending();
      // A poll that ran nothing is waiting, not a stall, so it is not counted and gives way to the
      // worker.
      if (ran > 0)
        longest = std::max(longest,
                           std::chrono::duration<double, std::micro>(Steady::now() - t0).count());
      else
        std::this_thread::yield();
    }
  }
  // In microseconds, while the benchmark's own time is in milliseconds and spans the wait for the
  // worker too.
  state.counters["longestMainStallUs"] = longest;
}
BENCHMARK(BM_CappedDropStall)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  return runOffscreenQtBenchmarks(argc, argv);
}
