// The focus tracker on a desktop of the benchmark's own (Xvfb with openbox): from the activation
// event (the root window's _NET_ACTIVE_WINDOW changing, as a listener on its own X connection
// sees it) to the tracker's onChange on its main queue, with the window's identity (process,
// WM_CLASS, desktop file) read by the workspace on the way. "cold": a workspace and tracker just
// made, seeing the application for the first time; "cached": the same workspace and tracker going
// back and forth between two applications it has seen. Reported as p50 and p95 in ms.
#include "app/dictation/destination/DictationFocusTracker.h"
#include "base/SerialQueue.h"
#include "bench/BenchOnce.h"
#include "platform/workspace/X11Workspace.h"
#include "platform/workspace/tests/support/OpenboxDesktop.h"

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>

namespace {
using namespace orv;
using Desktop = orv::testing::OpenboxDesktop;
using Steady = std::chrono::steady_clock;

// The moments _NET_ACTIVE_WINDOW changed, read on a thread of its own.
class ActivationEvents {
public:
  ActivationEvents() : display_(XOpenDisplay(nullptr)) {
    active_ = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
    XFlush(display_);
    thread_ = std::thread([this] { read(); });
  }
  ~ActivationEvents() {
    stopping_ = true;
    // Any change of a root window property wakes the reader (through a connection of its own:
    // the reader's is not shared between threads).
    Display* waker = XOpenDisplay(nullptr);
    XChangeProperty(waker, DefaultRootWindow(waker), XInternAtom(waker, "ORV_WAKE", False),
                    XA_CARDINAL, 32, PropModeReplace, nullptr, 0);
    XCloseDisplay(waker);
    thread_.join();
    XCloseDisplay(display_);
  }
  // The last change at or before `at`.
  std::optional<Steady::time_point> lastUpTo(Steady::time_point at) {
    std::lock_guard lock(mutex_);
    std::optional<Steady::time_point> found;
    for (auto t : seen_)
      if (t <= at)
        found = t;
    return found;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    seen_.clear();
  }

private:
  void read() {
    while (!stopping_) {
      XEvent event;
      XNextEvent(display_, &event);
      const auto now = Steady::now();
      if (event.type == PropertyNotify && event.xproperty.atom == active_) {
        std::lock_guard lock(mutex_);
        seen_.push_back(now);
      }
    }
  }
  Display* display_;
  Atom active_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<Steady::time_point> seen_;
};

struct BenchDesktop {
  BenchDesktop() {
    const std::string failed = desktop.start();
    if (!failed.empty()) {
      std::fprintf(stderr, "%s\n", failed.c_str());
      std::abort();
    }
    chrome = desktop.open("google-chrome", "Google-chrome");
    notes = desktop.open("acme-notes", "Acme-notes");
    events = std::make_unique<ActivationEvents>();
  }
  ~BenchDesktop() {
    events.reset();
    desktop.stop();
  }
  Desktop desktop;
  Desktop::Window chrome, notes;
  std::unique_ptr<ActivationEvents> events;
};

BenchDesktop& benchDesktop() {
  static BenchDesktop desktop;
  return desktop;
}

// A tracker living on its own main queue, noting when each change arrives.
struct TimedTracker {
  explicit TimedTracker(Workspace& workspace)
      : main("bench.main"), tracker({workspace, main, nullptr, nullptr}) {
    main.post([this] {
      tracker.start([this](const std::optional<NoteSourceContext>& source) {
        std::lock_guard lock(mutex);
        changes.emplace_back(source ? source->appName : "", Steady::now());
        changed.notify_all();
      });
    });
    main.sync();
  }
  ~TimedTracker() {
    main.post([this] { tracker.stop(); });
    main.sync();
  }
  // Brings `window` forward (asking again when the manager drops a request) and waits for the
  // change naming `name`; its time.
  std::optional<Steady::time_point> bringForward(const Desktop::Window& window,
                                                 const std::string& name) {
    std::unique_lock lock(mutex);
    const size_t before = changes.size();
    for (int attempt = 0; attempt < 20; ++attempt) {
      Desktop::activate(window.window);
      if (changed.wait_for(lock, std::chrono::milliseconds(300),
                           [&] { return changes.size() > before && changes.back().first == name; }))
        return changes.back().second;
    }
    return std::nullopt;
  }

  SerialQueue main;
  DictationFocusTracker tracker;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::pair<std::string, Steady::time_point>> changes;
};

double percentile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[std::min(values.size() - 1, size_t(q * values.size()))];
}

// One activation: the event to the change, in ms; nothing when it did not arrive.
std::optional<double> activationToChange(TimedTracker& timed, const Desktop::Window& window,
                                         const std::string& name) {
  BenchDesktop& bench = benchDesktop();
  bench.events->clear();
  auto changedAt = timed.bringForward(window, name);
  if (!changedAt)
    return std::nullopt;
  // The listener may wake a moment after the workspace's thread did.
  std::optional<Steady::time_point> eventAt;
  for (int i = 0;
       i < 100 && !(eventAt = bench.events->lastUpTo(*changedAt + std::chrono::milliseconds(5)));
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!eventAt)
    return std::nullopt;
  return std::max(0.0, std::chrono::duration<double, std::milli>(*changedAt - *eventAt).count());
}

// A round whose listener read the activation only after the tracker's change (a loaded
// machine's scheduling) measures nothing; such a round is played again, a few times at most.
template <class Round> std::optional<double> measured(Round round) {
  std::optional<double> ms;
  for (int attempt = 0; attempt < 5 && !ms; ++attempt)
    ms = round();
  return ms;
}

void report(benchmark::State& state, const std::vector<double>& samples) {
  state.counters["p50_ms"] = percentile(samples, 0.5);
  state.counters["p95_ms"] = percentile(samples, 0.95);
  if (samples.empty())
    state.SkipWithError("no activation reached the tracker");
}

void BM_ActivationToChangeCold(benchmark::State& state) {
  BenchDesktop& bench = benchDesktop();
  auto probe = X11Workspace::connect();
  std::vector<double> samples;
  // Each round starts from the other application, with a workspace and tracker of its own.
  auto round = [&] {
    Desktop::activateUntil(bench.notes.window, [&] {
      auto app = probe->frontmostApplication();
      return app && app->processIdentifier == bench.notes.pid;
    });
    auto workspace = X11Workspace::connect();
    TimedTracker timed(*workspace);
    return activationToChange(timed, bench.chrome, "Google Chrome");
  };
  for (auto _ : state) {
    auto ms = measured(round);
    if (ms) {
      samples.push_back(*ms);
      state.SetIterationTime(*ms / 1000);
    } else {
      state.SetIterationTime(0);
    }
  }
  report(state, samples);
}

void BM_ActivationToChangeCached(benchmark::State& state) {
  BenchDesktop& bench = benchDesktop();
  auto workspace = X11Workspace::connect();
  TimedTracker timed(*workspace);
  timed.bringForward(bench.notes, "Acme Notes");
  timed.bringForward(bench.chrome, "Google Chrome");
  std::vector<double> samples;
  bool toNotes = true;
  for (auto _ : state) {
    auto ms = measured([&] {
      auto one = toNotes ? activationToChange(timed, bench.notes, "Acme Notes")
                         : activationToChange(timed, bench.chrome, "Google Chrome");
      toNotes = !toNotes;
      return one;
    });
    if (ms)
      samples.push_back(*ms);
    state.SetIterationTime(ms.value_or(0) / 1000);
  }
  report(state, samples);
}

BENCHMARK(BM_ActivationToChangeCold)
    ->UseManualTime()
    ->Iterations(orv::bench::iterations(40))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActivationToChangeCached)
    ->UseManualTime()
    ->Iterations(orv::bench::iterations(100))
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
