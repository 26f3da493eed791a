// From the moment a take's text is handed to delivery to the moment a native field shows it,
// on three desktops in one run: X11 (a private X server, the CLIPBOARD through Qt, XTest's
// Ctrl+V into a Qt field), headless sway (the wlr data-control clipboard and the virtual
// keyboard into a native Wayland Qt field) and headless KWin 5.27 (the same clipboard and the
// RemoteDesktop portal). Stopping the recording and transcribing are the same code on every
// desktop (orv_bench_delivery_latency times them on X11); this is the part that differs.
// Each iteration delivers a new text with letters beyond ASCII; p50 and p95 in ms.
#include "app/dictation/panel/views/tests/desktop/ChildProcess.h"
#include "app/dictation/panel/views/tests/wayland/WaylandTakeRig.h"
#include "app/testkit/HeadlessKWin.h"
#include "app/testkit/HeadlessSway.h"
#include "app/testkit/XvfbSession.h"
#include "base/tests/BuildFolder.h"
#include "bench/BenchOnce.h"
#include "platform/paste/PortalPasteKeys.h"
#include "platform/paste/QtPasteboard.h"
#include "platform/paste/VirtualKeyboardPasteKeys.h"
#include "platform/paste/WlrDataControlPasteboard.h"
#include "platform/paste/XTestPasteKeys.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {
using namespace orv;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

double percentile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[std::min(values.size() - 1, size_t(q * values.size()))];
}

std::string takeText(int64_t n) {
  return "Gr\u00FC\u00DFe \u2013 \u2713 " + std::to_string(n);
}

// Times each iteration's delivery until `shown(text)` reports the field's new text.
template <class Shown>
void timeDeliveries(benchmark::State& state, test::WaylandTake& take, Shown shown,
                    std::function<void()> pump = {}) {
  std::vector<double> times;
  int64_t n = 0;
  for (auto _ : state) {
    const std::string text = takeText(++n);
    const auto start = Steady::now();
    take.deliver(text, "field" + std::to_string(n % 2), false); // no space before the next one
    while (!shown(text) && Steady::now() - start < 30s)
      if (pump)
        pump();

    times.push_back(std::chrono::duration<double, std::milli>(Steady::now() - start).count());
  }
  state.counters["p50_ms"] = percentile(times, 0.5);
  state.counters["p95_ms"] = percentile(times, 0.95);
}

void BM_X11(benchmark::State& state) {
  testing::XvfbSession::ensure();
  test::ChildProcess window(test::fieldWindow(""));
  if (!testing::XvfbSession::waitFor([&] { return window.printed("ready"); }, 10000))
    return state.SkipWithError("no field window");
  QtPasteboard board;
  XTestPasteKeys keys;
  test::WaylandTake take(board, keys, /*wayland=*/false);
  timeDeliveries(
      state, take,
      [&](const std::string& text) {
        window.printed("");
        return !window.lines.empty() && window.lines.back().ends_with(text);
      },
      [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 1); });
}

void BM_Sway(benchmark::State& state) {
  if (!testing::HeadlessSway::unavailableReason().empty())
    return state.SkipWithError(testing::HeadlessSway::unavailableReason().c_str());
  testing::HeadlessSway sway({});
  std::string error;
  if (!sway.start(&error))
    return state.SkipWithError(error.c_str());
  const std::string display =
      (sway.runtimeDir() / sway.environment().at("WAYLAND_DISPLAY")).string();
  WlrDataControlPasteboard board(display);
  VirtualKeyboardPasteKeys keys(display);
  auto window = sway.startTextWindow("Bench field");
  if (!window->running() || !keys.isAvailable())
    return state.SkipWithError("no text window or no virtual keyboard");
  test::WaylandTake take(board, keys);
  size_t from = 0;
  timeDeliveries(state, take, [&](const std::string& text) {
    if (!window->readUntil(text + "\n", 5ms, from))
      return false;
    from = window->output.size();
    return true;
  });
}

void BM_KWin(benchmark::State& state) {
  std::string whyNot;
  auto kwin = testing::HeadlessKWin::start(&whyNot);
  if (!kwin)
    return state.SkipWithError(whyNot.c_str());
  const std::string display = (kwin->runtimeDir() / kwin->waylandDisplay()).string();
  WlrDataControlPasteboard board(display);
  testing::TempFolder folder;
  SettingsStore settings{folder.path() / "settings.json"};
  PortalPasteKeys keys({kwin->busAddress(), false, &settings, display});
  keys.prepare();
  std::vector<std::string> env = kwin->sessionEnvironmentLines();
  env.push_back("QT_QPA_PLATFORM=wayland");
  env.push_back("DISPLAY=");
  test::KWinChild window(
      {(testing::buildFolder() / "app/testkit/orv_wayland_text_window").string(), "Bench field"},
      env);
  if (!window.readUntil("focused", 60s))
    return state.SkipWithError("no text window");
  // The keyboard focus follows the window's activation: wait until a key reaches it.
  bool reached = false;
  for (auto end = Steady::now() + 60s; !reached && Steady::now() < end;) {
    const size_t from = window.output.size();
    kwin->pressKey(42);
    kwin->releaseKey(42);
    reached = window.readUntil("key", 1s, from);
  }
  if (!reached)
    return state.SkipWithError("keys do not reach the text window");
  test::WaylandTake take(board, keys);
  size_t from = 0;
  timeDeliveries(state, take, [&](const std::string& text) {
    if (!window.readUntil(text + "\n", 5ms, from))
      return false;
    from = window.output.size();
    return true;
  });
}

BENCHMARK(BM_X11)
    ->Iterations(orv::bench::iterations(40))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Sway)
    ->Iterations(orv::bench::iterations(40))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_KWin)
    ->Iterations(orv::bench::iterations(40))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
