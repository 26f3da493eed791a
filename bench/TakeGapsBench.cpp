// Pairs of spoken takes through the real application, the second pressed a given gap after the
// first's end was let go, swept in 10 ms steps: on a headless KWin 5.27 (the shortcut the
// application registered through the desktop portal, held 1.5 s for each take) from 0.25 to
// 0.40 s, and on a headless GNOME Shell 43 set up as the README says (its custom shortcut tapped
// for 80 ms to start and to end each 2 s take) from 0.1 to 1.0 s. The microphone is a private
// sound server playing espeak-ng speech at the clock's pace (the basic recogniser writes it).
// Reported for each desktop, and printed for each gap: the presses that made no take, the
// pastes, and the takes' texts (as the backend keeps them) found whole in the field in the
// order said, against the takes made (on GNOME the first take, which answers the desktop's
// question for the paste keys, is counted among them). A run once (the test command) takes one
// pair on KWin (TakeGaps.cmake).
#include "app/shell/views/tests/BackendNoteTexts.h"
#include "app/shell/views/tests/ReturningUserFiles.h"
#include "app/shell/views/tests/SignedUpBackend.h"
#include "app/shell/views/tests/SpokenMicrophone.h"
#include "app/testkit/HeadlessGnome.h"
#include "app/testkit/HeadlessKWin.h"
#include "app/testkit/QuitBySignal.h"
#include "app/testkit/ReadmeLines.h"
#include "base/tests/BuildFolder.h"
#include "bench/BenchOnce.h"
#include "server/tests/TempFolder.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace orv;
using namespace std::chrono_literals;
using orv::testing::HeadlessGnome;
using orv::testing::HeadlessKWin;

constexpr int keyCtrl = 29, keyAlt = 56, keyD = 32;
constexpr const char* maybeNotPasted = "the take may not have been pasted";

// The gaps of a sweep in ms, from `first` to `last` in 10 ms steps; one in a run once.
std::vector<int> sweep(int first, int last) {
  std::vector<int> gaps;
  for (int gap = first; gap <= last; gap += 10)
    gaps.push_back(gap);
  return bench::runOnce() ? std::vector<int>{gaps[gaps.size() / 2]} : gaps;
}

// The last text a field window printed.
std::string fieldText(const std::string& output) {
  const size_t line = output.rfind("text: ");
  return line == std::string::npos ? ""
                                   : output.substr(line + 6, output.find('\n', line) - line - 6);
}

// Which of `texts` the field holds whole, each after the last one found before it.
std::vector<bool> inOrder(const std::string& field, const std::vector<std::string>& texts) {
  std::vector<bool> found;
  size_t at = 0;
  for (const std::string& text : texts) {
    const size_t where = field.find(text, at);
    found.push_back(where != std::string::npos);
    if (found.back())
      at = where + text.size();
  }
  return found;
}

// Waits until `app` logged `line` `count` times since `from`, within `limit`.
template <class Program>
bool awaitLogged(Program& app, const std::string& line, size_t from, size_t count,
                 std::chrono::seconds limit) {
  for (auto until = std::chrono::steady_clock::now() + limit;
       app.logged(line, from) < count && std::chrono::steady_clock::now() < until;)
    app.readUntil(line, 200ms, app.output.size());
  return app.logged(line, from) >= count;
}

// One gap's pairs: presses that made no take, and the takes made.
struct GapCount {
  int gap = 0;
  size_t noTake = 0, takes = 0;
};

// The sweep's figures, as counters and one line for each gap; `leading` texts came before the
// sweep's takes.
void report(benchmark::State& state, const std::vector<GapCount>& gaps, size_t pastes, size_t told,
            const std::string& field, const std::vector<std::string>& texts, size_t leading = 0) {
  const std::vector<bool> found = inOrder(field, texts);
  size_t noTake = 0, takes = 0, next = leading;
  for (const GapCount& g : gaps) {
    noTake += g.noTake;
    takes += g.takes;
    size_t whole = 0;
    for (size_t i = 0; i < g.takes && next < found.size(); ++i)
      whole += found[next++];
    std::cout << "gap " << g.gap << " ms: " << g.takes << " takes, " << g.noTake
              << " presses made none, " << whole << " texts whole in the field in order\n";
  }
  const size_t whole = size_t(std::count(found.begin(), found.end(), true));
  std::string expected;
  for (const std::string& text : texts)
    expected += (expected.empty() ? "" : " ") + text;
  std::cout << texts.size() << " texts kept, " << whole << " whole in the field in order; "
            << pastes << " pastes; the field " << (field == expected ? "is" : "is not")
            << " every text once, in order; " << told << " said to be perhaps not pasted\n";
  state.counters["pairs"] = double(gaps.size());
  state.counters["takes"] = double(takes);
  state.counters["no_take_presses"] = double(noTake);
  state.counters["pastes"] = double(pastes);
  state.counters["texts"] = double(texts.size());
  state.counters["texts_in_order"] = double(whole);
  state.counters["field_exact"] = field == expected ? 1 : 0;
  state.counters["told_not_pasted"] = double(told);
}

// The backend's texts once `count` are kept or 60 s went by.
std::vector<std::string> keptTexts(const fs::path& database, size_t count) {
  std::vector<std::string> said;
  for (auto until = std::chrono::steady_clock::now() + 60s;
       (said = orv::testing::backendNoteTexts(database)).size() < count &&
       std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(200ms);
  return said;
}

void BM_PairsOnKWin(benchmark::State& state) {
  std::string why;
  auto kwin = HeadlessKWin::start(&why);
  if (!kwin)
    return state.SkipWithError(why.c_str());
  test::TempFolder folder;
  orv::testing::SignedUpBackend backend;
  orv::testing::SpokenMicrophone microphone;
  backend.start(folder.path());
  microphone.start(folder.path());
  orv::testing::writeReturningUserFiles(kwin->home(), backend.token);
  if (::testing::Test::HasFatalFailure())
    return state.SkipWithError("the backend, the microphone or the user's files");
  auto speaker = kwin->spawn(microphone.speaker);
  const std::string binary = (orv::testing::buildFolder() / "app/orvindle/orvindle").string();
  auto app = kwin->spawn({binary}, {{"PULSE_SERVER", microphone.pulse->address()},
                                    {"ORVINDLE_BACKEND_URL", backend.url()}});
  if (!app->readUntil("Global shortcuts from the desktop: dictation=Ctrl+Alt+D", 120s))
    return state.SkipWithError(("the shortcuts were not bound: " + app->output).c_str());
  auto window = kwin->startTextWindow("KWin gap sweep");
  if (!window->running())
    return state.SkipWithError("the field did not start");
  const size_t from = app->output.size();
  std::vector<GapCount> counts;
  auto press = [&] {
    return kwin->pressKey(keyCtrl) && kwin->pressKey(keyAlt) && kwin->pressKey(keyD);
  };
  auto release = [&] {
    return kwin->releaseKey(keyD) && kwin->releaseKey(keyAlt) && kwin->releaseKey(keyCtrl);
  };
  for (auto _ : state)
    for (int gap : sweep(250, 400)) {
      const size_t before = app->logged("quick dictation", from);
      for (int half : {1, 2}) {
        if (!press())
          return state.SkipWithError(kwin->lastError().c_str());
        std::this_thread::sleep_for(1500ms);
        if (!release())
          return state.SkipWithError(kwin->lastError().c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(half == 1 ? gap : 1000));
      }
      app->readUntil("\x01", 10ms, app->output.size());
      const size_t made = app->logged("quick dictation", from) - before;
      counts.push_back({gap, 2 - std::min<size_t>(made, 2), made});
    }
  size_t takes = 0;
  for (const GapCount& g : counts)
    takes += g.takes;
  const std::string posted = "Posted Ctrl+V to the focused app";
  awaitLogged(*app, posted, from, takes, 240s);
  const std::vector<std::string> texts = keptTexts(folder.path() / "db.sqlite3", takes);
  window->readUntil("\x01", 2s);
  report(state, counts, app->logged(posted, from), app->logged(maybeNotPasted, from),
         fieldText(window->output), texts);
  orv::testing::quitBySignal(*app);
}
BENCHMARK(BM_PairsOnKWin)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A headless GNOME Shell with the README's custom shortcut, the signed-in application, a Qt
// field in front and the desktop's question for the paste keys answered in a first take.
struct OnGnome {
  test::TempFolder folder;
  std::unique_ptr<HeadlessGnome> gnome;
  orv::testing::SignedUpBackend backend;
  orv::testing::SpokenMicrophone microphone;
  std::string path;
  std::unique_ptr<HeadlessGnome::Program> mediaKeys, speaker, app, field;

  bool recording() {
    std::string streams;
    return microphone.pulse->pactl("list short source-outputs", &streams) == 0 && !streams.empty();
  }
  bool waitForRecording(bool on, std::chrono::seconds limit) {
    for (auto until = std::chrono::steady_clock::now() + limit;
         recording() != on && std::chrono::steady_clock::now() < until;)
      std::this_thread::sleep_for(50ms);
    return recording() == on;
  }
  // The custom shortcut tapped as a hand taps it.
  bool tap() {
    for (int code : {keyCtrl, keyAlt, keyD})
      if (!gnome->pressKey(code))
        return false;
    std::this_thread::sleep_for(80ms);
    for (int code : {keyD, keyAlt, keyCtrl})
      if (!gnome->releaseKey(code))
        return false;
    return true;
  }
  bool answer(const std::vector<std::string>& args) {
    std::vector<std::string> argv{
        "/usr/bin/python3", "-W", "ignore",
        (orv::testing::buildFolder() / "app/shell/views/atspi_press.py").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return gnome->spawn(argv)->finish(170s) == 0;
  }

  // Empty once the first take was pasted, else why not.
  std::string start() {
    if (std::string why = HeadlessGnome::unavailableReason(); !why.empty())
      return why;
    std::string error;
    gnome = HeadlessGnome::start({}, &error);
    if (!gnome)
      return error;
    if (!gnome->joinNetwork())
      return "the session's network";
    backend.start(folder.path());
    const fs::path bin = folder.path() / "bin";
    fs::create_directories(bin);
    for (const char* program : {"orvindle", "orvindle-key"})
      fs::create_symlink(orv::testing::buildFolder() / "app" / "orvindle" / program, bin / program);
    const char* inherited = std::getenv("PATH");
    path = bin.string() + ":" + (inherited ? inherited : "/usr/bin:/bin");
    for (const std::string& line : orv::testing::readmeLines("gsettings set "))
      if (gnome->run(line) != 0)
        return "the README's line failed: " + line;
    mediaKeys = gnome->startMediaKeys({{"PATH", path}});
    orv::testing::writeReturningUserFiles(gnome->home(), backend.token);
    microphone.start(folder.path());
    if (::testing::Test::HasFatalFailure())
      return "the backend, the microphone or the user's files";
    speaker = gnome->spawn(microphone.speaker);
    app = gnome->spawn({(orv::testing::buildFolder() / "app/orvindle/orvindle").string()},
                       {{"PULSE_SERVER", microphone.pulse->address()},
                        {"ORVINDLE_BACKEND_URL", backend.url()},
                        {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"},
                        {"PATH", path}});
    if (!app->readUntil("the keys come through its custom shortcut", 120s))
      return "the application did not start: " + app->output;
    bool handed = false;
    for (auto until = std::chrono::steady_clock::now() + 120s;
         !handed && app->running() && std::chrono::steady_clock::now() < until;)
      handed = gnome->run("'" + (bin / "orvindle").string() + "' --key release undo") == 0 ||
               (std::this_thread::sleep_for(200ms), false);
    if (!handed || !gnome->setOverview(false))
      return "the application's keys or the overview: " + app->output;
    field = gnome->startTextWindow("GNOME gap sweep");
    if (!field->running())
      return "the field did not start";
    // The first take, and the desktop's question for the keys answered.
    if (!tap() || !waitForRecording(true, 60s))
      return "the first take did not record: " + app->output;
    std::this_thread::sleep_for(3s);
    if (!tap() || !answer({"orvindle", "", "Continue"}) ||
        !answer({"xdg-desktop-portal-gnome", "Remote desktop", "--toggle",
                 "Allow remote interaction", "Share"}) ||
        !app->readUntil(" to the focused app", 240s))
      return "the first take was not pasted: " + app->output;
    return {};
  }
};

void BM_PairsOnGnome(benchmark::State& state) {
  OnGnome on;
  if (const std::string why = on.start(); !why.empty())
    return state.SkipWithError(why.c_str());
  auto& app = *on.app;
  // The first take is pasted and its card gone.
  app.readUntil("Take closed", 60s);
  on.waitForRecording(false, 60s);
  const size_t from = app.output.size();
  const std::string started = "showing floating panel";
  std::vector<GapCount> counts;
  for (auto _ : state)
    for (int gap : sweep(100, 1000)) {
      GapCount count{gap};
      for (int half : {1, 2}) {
        const size_t before = app.logged(started, from);
        if (!on.tap())
          return state.SkipWithError("the keys did not go");
        if (!awaitLogged(app, started, from, before + 1, 10s)) {
          ++count.noTake; // a press that made no take is not ended by the next one
          std::this_thread::sleep_for(2s);
          continue;
        }
        ++count.takes;
        on.waitForRecording(true, 10s);
        std::this_thread::sleep_for(2s);
        if (!on.tap())
          return state.SkipWithError("the keys did not go");
        std::this_thread::sleep_for(half == 1 ? std::chrono::milliseconds(gap) : 1500ms);
      }
      counts.push_back(count);
      if (!on.waitForRecording(false, 30s)) // a take left open is ended before the next pair
        on.tap();
    }
  size_t takes = 0;
  for (const GapCount& g : counts)
    takes += g.takes;
  // Ctrl+V, or Shift+Insert where GNOME names no window at that moment; keys pressed again
  // for a take count once.
  auto pasted = [&] {
    return app.logged(" to the focused app", from) - app.logged(" again to the focused app", from);
  };
  for (auto until = std::chrono::steady_clock::now() + 240s;
       pasted() < takes && std::chrono::steady_clock::now() < until;)
    app.readUntil(" to the focused app", 1s, app.output.size());
  // The first take's text leads the field and the notes: it is counted with the others.
  const std::vector<std::string> texts = keptTexts(on.folder.path() / "db.sqlite3", takes + 1);
  on.field->readUntil("\x01", 2s);
  const std::string field = fieldText(on.field->output);
  report(state, counts, pasted(), app.logged(maybeNotPasted, from), field, texts, 1);
  state.counters["shift_insert"] = double(app.logged("Posted Shift+Insert", from));
  on.app->stop();
}
BENCHMARK(BM_PairsOnGnome)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
