// The note step of a 60-minute meeting (about 9,000 spoken words) without an on-device model:
// the tidy pass over the built transcript, the composition of the note body, the save request
// against a loopback server, and the whole step (files, body, card, save) end to end.
#include "app/backend/APIClient.h"
#include "app/backend/CreateNoteRequest.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/NoteResponse.h"
#include "app/meetings/MeetingNoteDocument.h"
#include "app/meetings/MeetingTranscriptCleanup.h"
#include "app/notes/NotesCacheManager.h"
#include "app/notes/SecretStoreCacheKey.h"
#include "app/meetings/hotkeys/MeetingNoteStep.h"
#include "base/NotificationCenter.h"
#include "base/SerialQueue.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "platform/paste/ScriptedPasteboard.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <unistd.h>

namespace {

using namespace orv;
namespace fs = std::filesystem;

constexpr int kLines = 600; // one line every 6 s, 15 words each

// A line of names, then one paragraph per spoken line with a blank line between them. The last
// stamp is [59:54], and every third line is You, which gives 200 lines of You and 400 of Them.
std::string hourTranscript() {
  std::string text = "With: Sam, Kelly";
  for (int i = 0; i < kLines; ++i) {
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "[%02d:%02d]", (i * 6) / 60, (i * 6) % 60);
    text += std::string("\n\n") + stamp + (i % 3 == 0 ? " 🙋 You: " : " 👥 Them: ") +
            "um, so we should, you know, move the login fix to the billing repo before friday";
  }
  return text;
}

// The same answer goes to every save, so each iteration gets note id 7 back.
const char* kCreated = R"({"message":"ok","note":{"id":7,"user_id":5,"title":"t",)"
                       R"("transcript":"x","created_at":"2026-12-17T09:00:00Z"}})";

// A backend client against a loopback server that accepts every note.
struct LoopbackBackend {
  // The members exist before this body runs, so the server's port can be read here. The reply and
  // the token are in place before the client is built.
  LoopbackBackend() {
    server.replyAlways({200, kCreated});
    keychain.save("tok", KeychainManager::tokenKey);
    APIClient::Configuration c;
    c.baseURL = "http://127.0.0.1:" + std::to_string(server.port());
    api = std::make_unique<APIClient>(c, keychain, pool, main);
  }
  test::RecordingServer server;
  ScriptedSecretStore secrets;
  // Must stay below secrets, which it is built from.
  KeychainManager keychain{secrets, "com.orvindle.bench"};
  WorkerPool pool{2};
  SerialQueue main{"bench-main"};
  // Declared last so that it is destroyed first, while the keychain, pool and queue it was given
  // still exist.
  std::unique_ptr<APIClient> api;
};

void BM_MeetingNoteTidy(benchmark::State& state) {
  const auto transcript = hourTranscript();
  for (auto _ : state)
    benchmark::DoNotOptimize(MeetingTranscriptCleanup::tidyLines(transcript));
}
BENCHMARK(BM_MeetingNoteTidy)->Unit(benchmark::kMillisecond);

void BM_MeetingNoteComposition(benchmark::State& state) {
  // Tidied once outside the loop, so only the composition is timed.
  const auto tidied = MeetingTranscriptCleanup::tidyLines(hourTranscript());
  for (auto _ : state) {
    // No summary is passed, so the body is composed from the tidied transcript alone.
    auto body = MeetingNoteDocument::compose(std::nullopt, tidied);
    auto card = MeetingNoteStep::people("Pat", {"Sam", "Kelly"}, {});
    benchmark::DoNotOptimize(body);
    benchmark::DoNotOptimize(card);
  }
}
BENCHMARK(BM_MeetingNoteComposition)->Unit(benchmark::kMicrosecond);

// The body carries both the raw and the tidied transcript, so a request holds the spoken text
// about twice.
void BM_MeetingNoteRequest(benchmark::State& state) {
  LoopbackBackend backend;
  const auto transcript = hourTranscript();
  CreateNoteRequest body;
  body.transcript = transcript;
  body.enhancedText = MeetingTranscriptCleanup::tidyLines(transcript);
  body.workflowType = "meeting";
  for (auto _ : state) {
    // A promise can be set only once, so each save needs its own. The callback refers to it, and
    // the wait below keeps it alive until the answer has come.
    std::promise<bool> saved;
    backend.api->post<NoteResponse>("/api/notes", body,
                                    [&](Outcome<NoteResponse> r) { saved.set_value(r.ok()); });
    if (!saved.get_future().get())
      state.SkipWithError("the save failed");
  }
}
// Real time is used because the benchmark thread mostly waits here, and its CPU time would leave
// out the work of other threads and the loopback traffic.
BENCHMARK(BM_MeetingNoteRequest)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MeetingNoteWholeStep(benchmark::State& state) {
  LoopbackBackend backend;
  // The process id keeps runs at the same time in separate folders.
  const fs::path folder =
      fs::temp_directory_path() / ("orv-bench-note-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  {
    // This scope ends before the folder is removed, so the cache, settings and step are gone by
    // then. The step is declared after the objects it is given and is therefore destroyed before
    // them.
    SecretStoreCacheKey key{backend.secrets, "com.orvindle.bench.cache", "key"};
    NotesCacheManager cache{folder / "cache", key};
    SettingsStore settings{folder / "settings.json"};
    NotificationCenter notifications{backend.main};
    ScriptedPasteboard pasteboard;
    // The cleaner callback answers nullptr at once, which is how the step is told that there is no
    // model. The other callbacks do nothing, so they add next to no time.
    MeetingNoteStep step{{*backend.api,
                          cache,
                          settings,
                          notifications,
                          &pasteboard,
                          backend.main,
                          Clock::system(),
                          [](std::function<void(MeetingNoteStep::Cleaner)> done) { done(nullptr); },
                          [] { return std::string("Pat"); },
                          {},
                          [](auto&, auto&) {},
                          [](auto&, auto&) {},
                          [] {},
                          [](auto&) {},
                          [](auto&) {}}};
    MeetingNoteInput input;
    // Only the path is set; the bench writes no audio to it. The duration of 3,600 s matches the
    // 60 minutes of transcript.
    input.recording.micURL = folder / "mic.m4a";
    input.recording.duration = 3600;
    input.transcript = hourTranscript();
    for (auto _ : state) {
      std::promise<bool> done;
      // The step is started on the main queue while this thread blocks on the result. Waiting on
      // the queue itself would stop anything posted to it from running.
      backend.main.post(
          [&] { step.run(input, [&](Outcome<std::monostate> o) { done.set_value(o.ok()); }); });
      if (!done.get_future().get())
        state.SkipWithError("the step failed");
    }
    // The result can arrive while the task that reports it is still finishing. The queue is
    // serial, so once this last task has run, everything posted before it is done and the step can
    // be destroyed.
    std::promise<void> drained;
    backend.main.post([&] { drained.set_value(); });
    drained.get_future().wait();
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_MeetingNoteWholeStep)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
