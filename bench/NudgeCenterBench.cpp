// The nudge centre's two costs on the way of every take and every due nudge: counting the words
// of a long take (100 kB of mixed text), and the gate with 200 top-level windows open on the X
// display ($DISPLAY, or a private one), the front one asked whether it fills a screen.
#include "app/notices/NudgeCenter.h"
#include "app/notices/WordCount.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "platform/workspace/FrontWindowFullScreen.h"

#include "bench/PrivateXServer.h"

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string mixedText(size_t bytes) {
  const std::string pieces[] = {"so ",  "the ",   "deck\u2014",    "ships ",  "Friday, ",
                                "42% ", "done\n", "\u4eca\u65e5 ", "\u2026 ", "don't "};
  std::string text;
  for (size_t i = 0; text.size() < bytes; ++i)
    text += pieces[i % std::size(pieces)];
  return text;
}

void BM_CountWords100kB(benchmark::State& state) {
  const std::string text = mixedText(100 * 1024);
  for (auto _ : state)
    benchmark::DoNotOptimize(orv::countWords(text));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_CountWords100kB)->Unit(benchmark::kMicrosecond);

void BM_CanShowWith200Windows(benchmark::State& state) {
  static orv::bench::PrivateXServer server;
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    state.SkipWithError(std::getenv("DISPLAY") ? "the X display did not answer" : "no X display");
    return;
  }
  std::vector<Window> windows;
  for (int i = 0; i < 200; ++i) {
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), i, i, 300, 200, 0, 0, 0);
    XMapWindow(d, w);
    windows.push_back(w);
  }
  // The last one is the active window (set as a window manager would).
  XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_ACTIVE_WINDOW", False), XA_WINDOW,
                  32, PropModeReplace, reinterpret_cast<unsigned char*>(&windows.back()), 1);
  XSync(d, False);
  const std::pair<int, int> screen{DisplayWidth(d, DefaultScreen(d)),
                                   DisplayHeight(d, DefaultScreen(d))};

  const auto folder =
      std::filesystem::temp_directory_path() / ("orv-bench-nudges-" + std::to_string(::getpid()));
  orv::SettingsStore settings(folder / "settings.json");
  orv::ManualClock clock;
  orv::NudgeCenter::Environment e;
  e.settings = &settings;
  e.clock = &clock;
  e.main = &clock;
  const int own = static_cast<int>(::getpid()) + 1; // the windows count as another process's
  e.isFrontAppFullScreen = [screen, own] {
    return orv::isFrontWindowFullScreen(nullptr, own, {screen});
  };
  orv::NudgeCenter centre(e);
  for (auto _ : state)
    benchmark::DoNotOptimize(centre.canShow(false));
  for (Window w : windows)
    XDestroyWindow(d, w);
  XSync(d, False);
  XCloseDisplay(d);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CanShowWith200Windows)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
