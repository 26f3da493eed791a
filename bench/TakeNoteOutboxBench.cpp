// 200 take notes that waited while the backend was away (each with 370 KB of audio, 74 MB in
// all, about 3 hours of takes) are sent from the outbox of a fresh start against a loopback
// server: the time it takes and the peak memory of the process while it runs, which must stay
// under 200 MB whatever the outbox's size.
#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/dictation/panel/TakeNoteOutbox.h"
#include "app/notes/NotesCacheManager.h"
#include "app/notes/SecretStoreCacheKey.h"
#include "base/NotificationCenter.h"
#include "base/SerialQueue.h"
#include "base/WorkerPool.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/keychain/ScriptedSecretStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace orv;
namespace fs = std::filesystem;

constexpr int kNotes = 200;
constexpr size_t kAudioBytes = 370 * 1024;
constexpr double kGoalMB = 200;

const char* kCreated = R"({"message":"ok","note":{"id":7,"user_id":5,"title":"t",)"
                       R"("transcript":"x","created_at":"2026-12-17T09:00:00Z"}})";

// The process's peak resident memory since the last reset, in MB.
double peakMB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0)
      return std::stod(line.substr(6)) / 1024;
  return 0;
}

// Starts the peak afresh from the current resident memory (Linux 4.0 and later).
bool resetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return bool(clear);
}

template <class F> auto onMain(SerialQueue& main, F f) -> decltype(f()) {
  std::packaged_task<decltype(f())()> task(std::move(f));
  auto result = task.get_future();
  main.post([&task] { task(); });
  return result.get();
}

void BM_TakeNoteOutboxSendsTwoHundredWaitingNotes(benchmark::State& state) {
  test::RecordingServer server;
  server.replyAlways({201, kCreated});
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.bench"};
  keychain.save("tok", KeychainManager::tokenKey);
  WorkerPool pool{2};
  SerialQueue main{"bench-main"};
  APIClient::Configuration c;
  c.baseURL = server.base();
  APIClient api{c, keychain, pool, main};
  SecretStoreCacheKey key{secrets, "com.orvindle.bench.cache", "key"};
  NotificationCenter notifications{main};
  const fs::path folder =
      fs::temp_directory_path() / ("orv-bench-outbox-" + std::to_string(::getpid()));
  double worstMB = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder);
    auto cache = std::make_unique<NotesCacheManager>(folder, key);
    {
      // The earlier run: the notes pile up while nothing answers.
      TakeNoteOutbox earlier({api, *cache, notifications, main});
      std::string audio(kAudioBytes, '\0');
      for (int i = 0; i < kNotes; ++i) {
        for (size_t b = 0; b < audio.size(); b += 64)
          audio[b] = char(i + b);
        const std::string said = "take number " + std::to_string(i);
        onMain(main, [&] {
          earlier.add({"bench-" + std::to_string(i), 5,
                       R"({"transcript":")" + said + R"(","platform":"linux"})", std::nullopt,
                       audio, std::nullopt});
        });
      }
      onMain(main, [] { return 0; });
    }
    if (!resetPeak())
      state.SkipWithError("the peak memory cannot be reset here");
    state.ResumeTiming();

    // The next start: everything goes up in order.
    auto outbox = onMain(main, [&] {
      return std::make_unique<TakeNoteOutbox>(
          TakeNoteOutbox::Environment{api, *cache, notifications, main});
    });
    onMain(main, [&] { outbox->send(5); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (onMain(main, [&] { return outbox->count(5); }) > 0 &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const size_t left = onMain(main, [&] { return outbox->count(5); });
    cache->queue().post([] {}); // the last audio writes
    onMain(main, [&] { outbox.reset(); });
    cache.reset();
    state.PauseTiming();
    worstMB = std::max(worstMB, peakMB());
    if (left > 0)
      state.SkipWithError("not every note was sent");
    fs::remove_all(folder);
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = worstMB;
  state.counters["notes"] = kNotes;
  state.counters["outbox_MB"] = double(kNotes * kAudioBytes) / (1 << 20);
  std::fprintf(stderr, "  %d notes (%.0f MB of audio) sent; peak %.1f MB (goal under %.0f MB)\n",
               kNotes, double(kNotes * kAudioBytes) / (1 << 20), worstMB, kGoalMB);
  if (worstMB >= kGoalMB)
    state.SkipWithError("the peak memory passed 200 MB");
}
BENCHMARK(BM_TakeNoteOutboxSendsTwoHundredWaitingNotes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
