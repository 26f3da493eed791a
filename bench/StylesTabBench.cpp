// The Styles settings tab offscreen: building it with ten person styles of 1,500 samples each
// (every card learns its habits at every build), and the longest the main thread is busy at once
// while a 20 MB chat export is imported (the reading and parsing run on a worker).
#include "app/styles/PersonStyleStore.h"
#include "app/styles/views/StylesSettingsView.h"
#include "base/MainExecutor.h"
#include "base/ManualClock.h"
#include "base/WorkerPool.h"
#include "bench/BenchOnce.h"

#include <QApplication>
#include <QMimeData>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

using Steady = std::chrono::steady_clock;

// Creates the application on the first call and returns the same one afterwards. QApplication
// keeps referring to argc and argv, so they are static and live as long as it does. The platform
// variable must be set before the constructor, which reads it to choose the plugin.
QApplication& app() {
  static int argc = 1;
  static char name[] = "bench-styles-tab";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *instance;
}

// Varies greeting, length and ending by `i`, while the numbers in the lines keep every text
// distinct. For i = 7: 7 % 3 is 1, so "Hey Sam!"; 1 + 7 % 5 gives three lines; 7 % 4 is 3, so it
// ends with "Cheers," and "Tom".
std::string sample(int style, int i) {
  std::string text = i % 3 ? "Hey Sam!\n" : "Morning all,\n";
  for (int l = 0; l < 1 + i % 5; ++l)
    text += "Line " + std::to_string(l) + " of note " + std::to_string(i) + " from " +
            std::to_string(style) + (l % 2 ? " 👍🏽\n" : " and more 😂\n");
  text += i % 4 ? "Cheers,\nTom" : "Thanks";
  return text;
}

struct Tab {
  Tab() {
    app();
    // The manual clock becomes the main executor, so work posted to the main thread waits until a
    // benchmark runs it.
    orv::MainExecutor::install(&clock);
    folder = std::filesystem::temp_directory_path() /
             ("orv-bench-styles-tab-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    settings = std::make_unique<orv::SettingsStore>(folder / "settings.json");
    store = std::make_unique<orv::PersonStyleStore>(folder / "store", *settings,
                                                    orv::PersonStyleStore::Naming{}, clock);
  }
  ~Tab() {
    // The store goes first, while the settings, clock and folder it was given still exist.
    store.reset();
    orv::MainExecutor::install(nullptr);
    std::filesystem::remove_all(folder);
  }
  // Hands out the tab's own objects, so a view made from this must be destroyed before the tab.
  // Both benchmarks do so by creating the view inside the loop.
  orv::StylesSettingsView::Environment environment(orv::Executor& worker) {
    return {*settings, *store, clock, worker, clock, {}, {}, {}, {}};
  }
  orv::ManualClock clock;
  std::filesystem::path folder;
  std::unique_ptr<orv::SettingsStore> settings;
  std::unique_ptr<orv::PersonStyleStore> store;
};

void BM_BuildTabWithTenFullStyles(benchmark::State& state) {
  Tab tab;
  for (int s = 0; s < 10; ++s) {
    auto person = tab.store->addStyle("Person " + std::to_string(s));
    std::vector<std::string> texts;
    // Filling up to the store's own limit keeps the styles full if that limit changes.
    for (int i = 0; i < int(orv::PersonStyleStore::sampleLimit); ++i)
      texts.push_back(sample(s, i));
    tab.store->addSamples(texts, orv::PersonStyle::Sample::Source::pasted, person.id);
  }
  orv::WorkerPool worker(1);
  for (auto _ : state) {
    orv::StylesSettingsView view(tab.environment(worker));
    view.resize(640, 2000);
    benchmark::DoNotOptimize(view.sizeHint());
  }
}
BENCHMARK(BM_BuildTabWithTenFullStyles)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::iterations(5));

void BM_ImportTwentyMegabyteExport(benchmark::State& state) {
  Tab tab;
  const auto file = tab.folder / "big chat.txt";
  {
    std::ofstream out(file);
    const char* names[] = {"Ann", "Bo", "Cy", "Dee"};
    size_t written = 0;
    // The size is checked before each line, so the file passes the target by less than one line.
    for (int i = 0; written < orv::bench::sized(20u << 20, 2u << 20); ++i) {
      std::string line = "[31/01/2024, 9:15:07 pm] " + std::string(names[i % 4]) +
                         ": message number " + std::to_string(i) +
                         " with a few more words to make it look real 😊\n";
      out << line;
      written += line.size();
    }
  }
  orv::WorkerPool worker(1);
  double longest = 0;
  for (auto _ : state) {
    // A new view for each round: in a used one `exportSenders` would already be set and the wait
    // below would end at once.
    orv::StylesSettingsView view(tab.environment(worker));
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    // Times one stretch of work on this thread and keeps the longest over all rounds, not the sum:
    // stretches of 3, 12 and 5 ms give 12.
    auto busy = [&](auto work) {
      auto start = Steady::now();
      work();
      longest = std::max(longest,
                         std::chrono::duration<double, std::milli>(Steady::now() - start).count());
    };
    busy([&] { view.handleDrop(&drop); });
    // Results from the worker reach the view only when the clock's pending work is run here, so
    // each such run is timed as main-thread work. The yield between runs is left out.
    while (!view.model().exportSenders) {
      busy([&] { tab.clock.runPending(); });
      std::this_thread::yield();
    }
  }
  state.counters["longest_main_ms"] = longest;
}
BENCHMARK(BM_ImportTwentyMegabyteExport)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::iterations(3));

} // namespace

BENCHMARK_MAIN();
