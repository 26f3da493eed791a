// The placement preview's cost per frame while the camera zooms on the notch: one paint of the
// 600 × 400 scene (laptop, desktop, chat window, notch replica) on an offscreen image, with the
// wallpaper's blurred picture already made by an earlier frame.
#include "app/onboarding/flow/views/DictationPlacementScene.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "bench/OffscreenQtBenchmarks.h"

#include <QImage>
#include <QPainter>

#include <filesystem>

namespace orv {
namespace {

void placementSceneZoomFrame(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "orv-bench-placement";
  std::filesystem::create_directories(folder);
  SettingsStore settings(folder / "settings.json");
  ManualClock clock;
  DictationPlacementScene scene(0.5, true, false, "", false, DictationPlacement::notch, false,
                                settings, clock, clock);
  scene.resize(600, 400);
  clock.advanceSeconds(0.3); // mid-zoom
  QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
  scene.render(&image); // makes the wallpaper's picture for this size
  for (auto _ : state) {
    scene.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(placementSceneZoomFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  return runOffscreenQtBenchmarks(argc, argv);
}
