// 200 take notes that waited while the backend was away (each with 370 KB of audio, 72 MB in
// all, about 3 hours of takes) are sent from the outbox of a fresh start against a loopback
// server, from files of their own and from the single file of an older version: the time it
// takes and the peak memory of the process while it runs, which must stay under 200 MB whatever
// the outbox's size. And 200 notes sent to a real orvindle-server that is stopped three times
// while they go and started again after 3, 10 and 40 s: how soon after its last return the last
// note is in its table, and that none was lost or stored twice. And 60 notes held up by a
// keyring that locks while they go: how soon after its unlock the last one is at the backend.
#include "app/backend/APIClient.h"
#include "app/backend/BackendAddress.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/testing/OnboardedSignUp.h"
#include "app/dictation/panel/TakeNoteOutbox.h"
#include "app/dictation/panel/TakeNoteWaitReason.h"
#include "app/notes/NotesCacheManager.h"
#include "app/notes/SecretStoreCacheKey.h"
#include "base/Crypto.h"
#include "base/NotificationCenter.h"
#include "base/SerialQueue.h"
#include "base/WorkerPool.h"
#include "bench/BenchOnce.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/SqliteShell.h"
#include "server/tests/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace orv;
namespace fs = std::filesystem;

const int kNotes = orv::bench::sized(200, 20);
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

// A backend client against a loopback server that takes every note, and a notes cache.
struct Backend {
  Backend() {
    server.replyAlways({201, kCreated});
    keychain.save("tok", KeychainManager::tokenKey);
    APIClient::Configuration c;
    c.baseURL = server.base();
    api = std::make_unique<APIClient>(c, keychain, pool, main);
  }
  ~Backend() { fs::remove_all(folder); }

  test::RecordingServer server;
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.bench"};
  WorkerPool pool{2};
  SerialQueue main{"bench-main"};
  std::unique_ptr<APIClient> api;
  SecretStoreCacheKey key{secrets, "com.orvindle.bench.cache", "key"};
  NotificationCenter notifications{main};
  const fs::path folder =
      fs::temp_directory_path() / ("orv-bench-outbox-" + std::to_string(::getpid()));
};

std::string audioOf(int note) {
  std::string audio(kAudioBytes, '\0');
  for (size_t b = 0; b < audio.size(); b += 64)
    audio[b] = char(note + b);
  return audio;
}

std::string requestOf(int note) {
  return R"({"transcript":"take number )" + std::to_string(note) + R"(","platform":"linux"})";
}

// The next start sends everything that waits; false when some note was left.
bool sendAll(Backend& b, NotesCacheManager& cache) {
  auto outbox = onMain(b.main, [&] {
    return std::make_unique<TakeNoteOutbox>(
        TakeNoteOutbox::Environment{*b.api, cache, b.notifications, b.main});
  });
  // The outbox reads its files in the background and counts none before they are read, so the
  // send is over once the backend has every note and nothing is left waiting.
  const size_t before = b.server.count();
  onMain(b.main, [&] { outbox->send(5); });
  const bool arrived = b.server.waitFor(before + kNotes, 300);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (arrived && onMain(b.main, [&] { return outbox->count(5); }) > 0 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const size_t left = arrived ? onMain(b.main, [&] { return outbox->count(5); }) : kNotes;
  onMain(b.main, [&] { outbox.reset(); });
  return left == 0;
}

void report(benchmark::State& state, double peak, const char* what) {
  state.counters["peak_MB"] = peak;
  state.counters["notes"] = kNotes;
  state.counters["outbox_MB"] = double(kNotes * kAudioBytes) / (1 << 20);
  std::fprintf(stderr, "  %s: %d notes (%.0f MB of audio) sent; peak %.1f MB (goal under %.0f)\n",
               what, kNotes, double(kNotes * kAudioBytes) / (1 << 20), peak, kGoalMB);
  if (peak >= kGoalMB)
    state.SkipWithError("the peak memory passed 200 MB");
}

// The notes piled up in an earlier run, one pair of files each.
void BM_TakeNoteOutboxSendsTwoHundredWaitingNotes(benchmark::State& state) {
  Backend b;
  double worstMB = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(b.folder);
    auto cache = std::make_unique<NotesCacheManager>(b.folder, b.key);
    {
      TakeNoteOutbox earlier({*b.api, *cache, b.notifications, b.main});
      for (int i = 0; i < kNotes; ++i) {
        std::string audio = audioOf(i);
        onMain(b.main, [&] {
          earlier.add({"bench-" + std::to_string(i), 5, requestOf(i), std::nullopt,
                       std::move(audio), std::nullopt});
        });
      }
      onMain(b.main, [] { return 0; });
    }
    if (!resetPeak()) {
      state.SkipWithError("the peak memory cannot be reset here");
      break;
    }
    state.ResumeTiming();
    const bool all = sendAll(b, *cache);
    cache.reset(); // waits for the last audio writes
    state.PauseTiming();
    worstMB = std::max(worstMB, peakMB());
    if (!all) {
      state.SkipWithError("not every note was sent");
      break; // a skipped run may not resume its timing
    }
    state.ResumeTiming();
  }
  report(state, worstMB, "files of their own");
}
BENCHMARK(BM_TakeNoteOutboxSendsTwoHundredWaitingNotes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The same notes in the single file of an older version, moved note by note at the start.
void BM_TakeNoteOutboxSendsAnOlderSingleFile(benchmark::State& state) {
  Backend b;
  double worstMB = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(b.folder);
    auto cache = std::make_unique<NotesCacheManager>(b.folder, b.key);
    {
      std::string text = "[";
      for (int i = 0; i < kNotes; ++i)
        text += (i ? "," : "") + nlohmann::json{{"key", "bench-" + std::to_string(i)},
                                                {"request", requestOf(i)},
                                                {"audio", Crypto::base64(audioOf(i))},
                                                {"source", nullptr}}
                                     .dump();
      text += "]";
      const std::string server = BackendAddress::canonical(b.server.base());
      if (!cache->writeSealed(cache->outboxFileURL(server, 5), text)) {
        state.SkipWithError("the older file could not be written");
        break;
      }
    }
    if (!resetPeak()) {
      state.SkipWithError("the peak memory cannot be reset here");
      break;
    }
    state.ResumeTiming();
    const bool all = sendAll(b, *cache);
    cache.reset();
    state.PauseTiming();
    worstMB = std::max(worstMB, peakMB());
    if (!all) {
      state.SkipWithError("not every note was sent");
      break; // a skipped run may not resume its timing
    }
    state.ResumeTiming();
  }
  report(state, worstMB, "an older single file");
}
BENCHMARK(BM_TakeNoteOutboxSendsAnOlderSingleFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// What a show of the window asks the outbox for (the waiting line and the set-aside notes), with
// 2,000 notes the backend refused and with none, once their files were read: the set-aside
// notes are decoded once, off the main thread, so the two cost about the same.
void BM_TakeNoteOutboxShowRequest(benchmark::State& state) {
  const int aside = int(state.range(0));
  Backend b;
  fs::remove_all(b.folder);
  auto cache = std::make_unique<NotesCacheManager>(b.folder, b.key);
  const fs::path box = cache->outboxFolderURL(BackendAddress::canonical(b.server.base()), 5);
  const auto refused = TakeNoteWaitReason{NetworkError::apiError("too large"), std::nullopt, {}};
  for (int i = 0; i < aside; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%016d", i + 1);
    const auto note = nlohmann::json{{"key", "aside-" + std::to_string(i)},
                                     {"request", requestOf(i)},
                                     {"refused", true},
                                     {"reason", refused.toJson()}};
    if (!cache->writeSealed(box / (std::string(name) + ".enc"), note.dump()) ||
        !cache->writeSealed(box / (std::string(name) + ".audio.enc"), "AUDIO"))
      state.SkipWithError("a set-aside note could not be written");
  }
  auto outbox = onMain(b.main, [&] {
    return std::make_unique<TakeNoteOutbox>(
        TakeNoteOutbox::Environment{*b.api, *cache, b.notifications, b.main});
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (onMain(b.main, [&] { return outbox->setAside(5).size(); }) < size_t(aside) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // What the window shows already: a show compares what the outbox lists with it.
  const auto shown = onMain(b.main, [&] { return outbox->setAside(5); });
  for (auto _ : state) {
    auto listed = onMain(b.main, [&] {
      auto line = outbox->summary(5);
      const auto& notes = outbox->setAside(5);
      return notes == shown ? notes.size() + line.has_value() : 0;
    });
    if (listed != size_t(aside))
      state.SkipWithError("not every set-aside note was listed");
    benchmark::DoNotOptimize(listed);
  }
  state.counters["set_aside"] = aside;
  onMain(b.main, [&] { outbox.reset(); });
}
BENCHMARK(BM_TakeNoteOutboxShowRequest)
    ->Arg(0)
    ->Arg(orv::bench::sized(2000, 200))
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// How soon the outbox catches up by itself (nobody presses anything, no other call is made) when
// the backend goes away three times while the notes go: the time from the backend's last return
// to the last note in its notes table.
void BM_TakeNoteOutboxCatchesUpAfterRestarts(benchmark::State& state) {
  constexpr const char* apiPath = "/functions/v1/orvindle-api";
  const int notes = orv::bench::sized(200, 20);
  const std::vector<int> outages =
      orv::bench::runOnce() ? std::vector<int>{1, 1, 3} : std::vector<int>{3, 10, 40};
  test::TempFolder data;
  const fs::path db = data.path() / "db.sqlite3";
  auto arguments = [&](int port) {
    return std::vector<std::string>{
        "--port", std::to_string(port), "--db", db.string(), "--argon2-ops",
        "1",      "--argon2-mem",       "8192"};
  };
  auto backend = std::make_unique<test::ServerProcess>(arguments(0), data.path());
  const auto port = backend->waitForPort();
  const std::string token = port ? orv::testing::onboardedSignUp(*port, apiPath) : "";
  if (token.empty())
    return state.SkipWithError("no account on the backend");
  const int64_t user = std::stoll("0" + test::sqliteShell(db, "SELECT id FROM users"));
  auto stored = [&] {
    return std::stoll("0" + test::sqliteShell(db, "SELECT count(*) FROM notes"));
  };

  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.bench"};
  keychain.save(token, KeychainManager::tokenKey);
  WorkerPool pool{2};
  SerialQueue main{"bench-main"};
  APIClient::Configuration c;
  c.baseURL = "http://127.0.0.1:" + std::to_string(*port) + apiPath;
  APIClient api(c, keychain, pool, main);
  SecretStoreCacheKey key{secrets, "com.orvindle.bench.cache", "key"};
  NotificationCenter notifications{main};
  const fs::path folder = data.path() / "cache";
  auto cache = std::make_unique<NotesCacheManager>(folder, key);
  {
    TakeNoteOutbox earlier({api, *cache, notifications, main});
    onMain(main, [&] {
      for (int i = 0; i < notes; ++i)
        earlier.add({"restart-" + std::to_string(i), user, requestOf(i), std::nullopt,
                     "AUDIO " + std::to_string(i), std::nullopt});
    });
  }
  // Waits for `n` notes in the table; false after `bound`.
  auto until = [&](long long n, std::chrono::seconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (stored() < n)
      if (std::chrono::steady_clock::now() > end)
        return false;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return true;
  };
  double catchUp = -1;
  for (auto _ : state) {
    auto outbox = onMain(main, [&] {
      return std::make_unique<TakeNoteOutbox>(TakeNoteOutbox::Environment{
          api, *cache, notifications, main, [user]() -> std::optional<int64_t> { return user; }});
    });
    onMain(main, [&] { outbox->send(user); });
    std::chrono::steady_clock::time_point back;
    for (size_t k = 0; k < outages.size(); ++k) {
      if (!until(notes * long(k + 1) / 4, std::chrono::seconds(120)))
        return state.SkipWithError("the notes stopped going");
      backend->stop();
      std::this_thread::sleep_for(std::chrono::seconds(outages[k]));
      backend = std::make_unique<test::ServerProcess>(arguments(*port), data.path());
      if (backend->waitForPort() != port)
        return state.SkipWithError("the backend did not start again on its port");
      back = std::chrono::steady_clock::now();
    }
    if (!until(notes, std::chrono::seconds(180)))
      return state.SkipWithError("not every note reached the backend");
    catchUp = std::chrono::duration<double>(std::chrono::steady_clock::now() - back).count();
    onMain(main, [&] { outbox.reset(); });
  }
  const long long all = stored();
  const long long distinct =
      std::stoll("0" + test::sqliteShell(db, "SELECT count(DISTINCT transcript) FROM notes"));
  state.counters["catch_up_s"] = catchUp;
  std::fprintf(stderr,
               "  %d notes, the backend away %d, %d and %d s: the last note %.1f s after its last "
               "return; %lld stored, %lld distinct\n",
               notes, outages[0], outages[1], outages[2], catchUp, all, distinct);
  if (all != notes || distinct != notes)
    state.SkipWithError("a note was lost or stored twice");
  cache.reset();
}
BENCHMARK(BM_TakeNoteOutboxCatchesUpAfterRestarts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// 60 notes wait for the backend; the keyring locks once it holds 5 and opens 25 s later (the
// session token and the cache key then read as a locked keyring answers: not readable, which is
// no sign-out), with the outbox's own timers and nobody pressing anything: how soon after the
// unlock the backend holds all 60, and that none came twice.
void BM_TakeNoteOutboxAfterAKeyringUnlock(benchmark::State& state) {
  const int notes = orv::bench::sized(60, 10);
  const double lockedFor = orv::bench::sized(25.0, 2.0);
  Backend b;
  std::atomic<int> posts{0};
  b.server.script([&](const test::RecordingServer::Recorded& r) -> test::RecordingServer::Reply {
    if (r.method == "POST" && ++posts == 5)
      b.secrets.failReads = true; // the keyring locks
    return {201, kCreated};
  });
  double afterUnlock = 0;
  for (auto _ : state) {
    fs::remove_all(b.folder);
    posts = 0;
    auto cache = std::make_unique<NotesCacheManager>(b.folder, b.key);
    auto outbox = onMain(b.main, [&] {
      return std::make_unique<TakeNoteOutbox>(TakeNoteOutbox::Environment{
          *b.api, *cache, b.notifications, b.main, [] { return std::optional<int64_t>(5); }});
    });
    onMain(b.main, [&] {
      for (int i = 0; i < notes; ++i)
        outbox->add({"unlock-" + std::to_string(i), 5, requestOf(i), std::nullopt,
                     std::string(4096, char('a' + i % 26)), std::nullopt});
      outbox->send(5);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto waitsForKeyring = [&] {
      return onMain(b.main, [&] {
        auto why = outbox->reason(5);
        return why && why->waitsForKeyring();
      });
    };
    while (!waitsForKeyring() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!waitsForKeyring())
      return state.SkipWithError("the notes did not wait for the keyring");
    std::this_thread::sleep_for(std::chrono::duration<double>(lockedFor));
    const auto unlocked = std::chrono::steady_clock::now();
    b.secrets.failReads = false;
    if (!b.server.waitFor(size_t(notes), 120))
      return state.SkipWithError("not every note reached the backend after the unlock");
    afterUnlock =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - unlocked).count();
    onMain(b.main, [&] { outbox.reset(); });
    cache.reset();
  }
  std::set<std::string> keys;
  for (const auto& r : b.server.requests())
    keys.insert(r.header("idempotency-key"));
  state.counters["after_unlock_s"] = afterUnlock;
  std::fprintf(stderr,
               "  %d notes, the keyring locked after 5 for %.0f s: all at the backend %.1f s after "
               "the unlock; %zu requests, %zu distinct\n",
               notes, lockedFor, afterUnlock, b.server.count(), keys.size());
  if (b.server.count() != size_t(notes) || keys.size() != size_t(notes))
    state.SkipWithError("a note was sent twice or not at all");
}
BENCHMARK(BM_TakeNoteOutboxAfterAKeyringUnlock)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
