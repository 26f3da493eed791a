// The first-use style question. "AskIfNeeded": the whole decision for a native application that
// qualifies, with ten person styles of 1,500 samples each stored and linked to other
// applications (the links and records are read on every decision). "AnswerToListening": on a
// desktop of the benchmark's own (Xvfb with openbox), from the answer (Escape on the card) to
// the completion that starts the take, which waits until the application the user was in has
// the focus again; reported as p50 and p95 in ms.
#include "app/notch/views/NotchMomentPanel.h"
#include "app/styles/FirstUseStyleController.h"
#include "app/styles/PersonStyleStore.h"
#include "app/styles/PersonalStyleStore.h"
#include "app/styles/views/FirstUseStyleWindow.h"
#include "base/MainExecutor.h"
#include "base/ManualClock.h"
#include "platform/overlay/FocusedWindow.h"
#include "platform/paste/ScriptedPasteboard.h"
#include "platform/screens/ScriptedScreens.h"
#include "platform/screens/X11Screens.h"
#include "platform/workspace/ScriptedWorkspace.h"
#include "platform/workspace/X11Workspace.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>

// Xlib last: its macros clash with Qt.
#include "bench/BenchOnce.h"
#include "platform/workspace/tests/support/OpenboxDesktop.h"

namespace {
using namespace orv;
using Desktop = orv::testing::OpenboxDesktop;
using Steady = std::chrono::steady_clock;

// The tag separates the two benchmarks' folders and the process id separates runs going on at the
// same time.
std::filesystem::path benchFolder(const std::string& tag) {
  return std::filesystem::temp_directory_path() /
         ("orv-bench-first-use-" + tag + "-" + std::to_string(::getpid()));
}

// Members are initialised in declaration order, so the folder, clock and settings must stay above
// the two style stores, which are constructed from them.
struct Stores {
  explicit Stores(const std::string& tag) : folder(benchFolder(tag)) {
    std::filesystem::create_directories(folder);
  }
  ~Stores() { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
  ManualClock clock;
  SettingsStore settings{folder / "settings.json"};
  PersonStyleStore personStyles{folder / "Orvindle", settings,
                                [](const std::string&) { return std::nullopt; }, clock};
  PersonalStyleStore personalStyles{folder / "Orvindle", settings, clock};
};

void BM_AskIfNeededNativeWithTenFullStyles(benchmark::State& state) {
  Stores stores("ask");
  // The executor is given a pointer to a local clock, so it has to be uninstalled before this
  // function's stores go away.
  MainExecutor::install(&stores.clock);
  for (int s = 0; s < 10; ++s) {
    const auto style = stores.personStyles.addStyle("Person " + std::to_string(s));
    std::vector<std::string> texts;
    for (int i = 0; i < 1500; ++i)
      texts.push_back("Sample " + std::to_string(i) + " of person " + std::to_string(s) +
                      ": see you at the station at ten, bring the tickets please.");
    stores.personStyles.addSamples(texts, PersonStyle::Sample::Source::pasted, style.id);
    // The links go to org.example.App0 to App9, none of which is the application asked about
    // below, so the decision concerns one without a linked style.
    stores.personStyles.setStyleForApps(style.id, {"org.example.App" + std::to_string(s)});
  }
  // Runs whatever filling the stores left queued on the manual clock, so that it is not counted in
  // the timed loop.
  stores.clock.runPending();
  ScriptedScreens screens;
  ScriptedWorkspace workspace;
  ScriptedPasteboard pasteboard;
  FirstUseStyleController controller({stores.settings,
                                      stores.clock,
                                      stores.clock,
                                      screens,
                                      workspace,
                                      pasteboard,
                                      stores.personStyles,
                                      stores.personalStyles,
                                      {}});
  const NoteSourceContext notes{"Notes", std::string("org.example.Notes"), std::nullopt};
  for (auto _ : state) {
    // Empty again on each pass, and checked straight after the call: the callback has to run
    // before askIfNeeded returns for the pass to count.
    std::optional<FirstUseAsk> ask;
    controller.askIfNeeded(notes, 4242, [&](std::optional<FirstUseAsk> a) { ask = std::move(a); });
    if (!ask)
      state.SkipWithError("the application was not asked about");
    benchmark::DoNotOptimize(ask);
  }
  MainExecutor::install(nullptr);
}
BENCHMARK(BM_AskIfNeededNativeWithTenFullStyles)->Unit(benchmark::kMicrosecond);

// Sorts its own copy and takes the value at index floor(q * n), without interpolation. With 30
// samples p50 is index 15 and p95 is index 28, the second slowest; the clamp keeps q = 1 inside
// the array.
double percentile(std::vector<double> values, double q) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(q * double(values.size())))];
}

// The desktop and the QApplication are static because the library may call this function more than
// once, while a process can hold only one QApplication at a time. The stores, controller and
// opened window are made afresh on each call.
void BM_AnswerToListening(benchmark::State& state) {
  static Desktop desktop;
  // Runs once and keeps the error, so a later call skips as well instead of starting the desktop
  // again. The exit handler is registered after the desktop is constructed and therefore runs
  // before its destructor. The platform variable must be set before the QApplication is created,
  // which is when Qt reads it.
  static const std::string failed = [] {
    std::string error = desktop.start();
    std::atexit([] { desktop.stop(); }); // Xvfb and openbox end with the program
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    return error;
  }();
  if (!failed.empty()) {
    state.SkipWithError(failed.c_str());
    return;
  }
  // QApplication holds on to argc by reference and to argv, so both must live as long as it does.
  static int argc = 1;
  static char name[] = "first-use-bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
  Stores stores("answer");
  MainExecutor::install(&stores.clock);
  auto workspace = X11Workspace::connect();
  X11Screens screens;
  ScriptedPasteboard pasteboard;
  FirstUseStyleController::Environment env{stores.settings,
                                           stores.clock,
                                           stores.clock,
                                           screens,
                                           *workspace,
                                           pasteboard,
                                           stores.personStyles,
                                           stores.personalStyles,
                                           FirstUseStyleWindow::factory()};
  // The environment has to exist before the controller, yet isActive needs the controller's panel.
  // The lambda captures this pointer by reference, so it reports inactive until the pointer is set
  // below and for as long as there is no panel.
  FirstUseStyleController* self = nullptr;
  env.isActive = [&self] {
    auto* window = static_cast<FirstUseStyleWindow*>(self ? self->panel().get() : nullptr);
    return window && FocusedWindow::current() == window->panel()->winId();
  };
  env.reduceMotion = [] { return true; };
  FirstUseStyleController controller(std::move(env));
  self = &controller;
  const auto notes = desktop.open("acme-notes", "Acme-notes", "Acme Notes");
  // Compares process ids, so it holds only while the window opened above belongs to the frontmost
  // application. That must be true before the first pass, because present is handed the frontmost
  // application.
  auto inFront = [&] {
    const auto front = workspace->frontmostApplication();
    return front && front->processIdentifier == notes.pid;
  };
  Desktop::activateUntil(notes.window, inFront);
  // The main executor's clock follows real time, and Qt's events are served, until `done`.
  auto last = Steady::now();
  // Work timed on the manual clock advances only in here. Since `last` outlives each call, time
  // spent between two pumps is passed on in the next one's first turn. Each turn gives Qt's events
  // at most about 1 ms, so `done` is checked often.
  auto pump = [&](const std::function<bool()>& done) {
    return Desktop::waitFor([&] {
      const auto now = Steady::now();
      stores.clock.advance(now - last);
      last = now;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      return done();
    });
  };
  const auto ask = controller.makeAsk({"Acme Notes", std::string("acme-notes"), std::nullopt});
  std::vector<double> samples;
  for (auto _ : state) {
    std::optional<Steady::time_point> listening;
    controller.present(ask, workspace->frontmostApplication(),
                       [&](const FirstUseOutcome&) { listening = Steady::now(); });
    // Waits until the card is visible and holds the keyboard focus, so opening it stays outside
    // the measured time and the focus really has to travel back.
    pump([&] {
      auto* window = static_cast<FirstUseStyleWindow*>(controller.panel().get());
      return window && window->isVisible() && FocusedWindow::current() == window->panel()->winId();
    });
    // Taken before the key is handled, so the controller's own work counts. Escape goes straight
    // to the controller, which leaves the X server's key delivery out of the figure.
    const auto answered = Steady::now();
    controller.handleKeyDown({FirstUseStyleController::keyEscape, false});
    // The completion notes its own time, so the delay before this wait sees the result is not
    // measured.
    pump([&] { return listening.has_value(); });
    if (!listening) {
      state.SkipWithError("the completion never ran");
      break;
    }
    const double ms = std::chrono::duration<double, std::milli>(*listening - answered).count();
    samples.push_back(ms);
    // Manual time is given in seconds: 42 ms is passed as 0.042.
    state.SetIterationTime(ms / 1000);
    // Checked after the sample is stored, to confirm that the completion did not run ahead of the
    // focus coming back.
    if (!inFront())
      state.SkipWithError("the focus did not come back");
  }
  state.counters["p50_ms"] = percentile(samples, 0.5);
  state.counters["p95_ms"] = percentile(samples, 0.95);
  // The static desktop outlives this call, so its windows are closed here for the next one; the
  // executor must let go of the clock before the stores are destroyed.
  desktop.closeWindows();
  MainExecutor::install(nullptr);
}
// The reported time is the one set in the loop, so waiting for the card to open does not show up
// in it.
BENCHMARK(BM_AnswerToListening)
    ->UseManualTime()
    ->Iterations(orv::bench::iterations(30))
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
