// The meeting page of a 2-hour meeting note with 1,500 lines of two speakers under a summary.
// BM_OpenMeetingNote: a new page for the note, its parse on the worker pool, and the first paint
// of what fits a 900 x 700 window. BM_RenameSpeakerRewrite: the new text of one rename.
// BM_RenameOnScreen: a rename as the page shows it (new text, parse of it, redraw of the rows in
// view); the note has no backend id, so nothing is sent.
#include "app/agents/AgentNotesConnection.h"
#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/notes/detail/MeetingDocumentModel.h"
#include "app/notes/views/MeetingDocumentPage.h"
#include "app/state/AppState.h"
#include "app/testkit/ShellDoubles.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "bench/OffscreenQtBenchmarks.h"
#include "platform/keychain/ScriptedSecretStore.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace orv {
namespace {

constexpr int benchLines = 1500;

Note twoHourMeeting(int64_t id) {
  std::string lines;
  for (int i = 0; i < benchLines; ++i) {
    const int seconds = i * 4800 / benchLines;
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "[%02d:%02d:%02d] ", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    lines += stamp;
    lines += i % 3 ? "👥 Them: " : "🙋 You: ";
    lines += "We went over point " + std::to_string(i) +
             " of the plan, what it costs and who follows up on it next week.\n\n";
  }
  Note note;
  note.id = id;
  note.userId = 7;
  note.title = "Quarterly planning";
  note.transcript = lines;
  note.enhancedText = "Planning for the quarter with Them.\n\nTranscript\n\n" + lines;
  note.workflowType = "meeting";
  note.createdAt = "2026-12-01T09:00:00Z";
  note.durationSeconds = 7200;
  return note;
}

// The application state and the page's services over a throwaway folder.
struct Services {
  Services() {
    dir = std::filesystem::temp_directory_path() /
          ("orv-bench-meeting-page-" + std::to_string(::getpid()));
    settings = std::make_unique<SettingsStore>(dir / "settings.json");
    cache = std::make_unique<NotesCacheManager>(dir / "Cache", keys);
    AgentNotesConnection::Options options;
    options.connectionFile = dir / "Agent Connection" / "connection.json";
    options.main = &clock;
    options.timers = &clock;
    bridge = std::make_unique<AgentNotesConnection>(*settings, options);
    state = std::make_unique<AppState>(
        AppState::Dependencies{*settings, *cache, tokens, backend, *bridge, nullptr, clock},
        AppState::ReplayOwners{});
    APIClient::Configuration c;
    c.baseURL = "http://127.0.0.1:9/functions/v1/orvindle-api";
    client = std::make_unique<APIClient>(c, keychain, pool, clock);
  }
  ~Services() {
    client.reset();
    state.reset();
    cache.reset();
    std::filesystem::remove_all(dir);
  }
  std::unique_ptr<MeetingDocumentModel> model() {
    return std::make_unique<MeetingDocumentModel>(MeetingDocumentModel::Dependencies{
        *client, *cache, *state, clock, pool, Binding<std::string>::to(editText), {}});
  }
  std::unique_ptr<MeetingDocumentPage> page(MeetingDocumentModel& m) {
    auto p = std::make_unique<MeetingDocumentPage>(
        MeetingDocumentPage::Inputs{m, *state, Binding<std::string>::to(editTitle), {}});
    p->resize(900, 700);
    p->show();
    return p;
  }
  void waitForParse(MeetingDocumentModel& m) {
    // The main thread waits idle for the worker, as the event loop would.
    while (m.isParsing()) {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      clock.runPending();
    }
  }

  std::filesystem::path dir;
  ManualClock clock;
  WorkerPool pool{2};
  testing::MemoryKeyStore keys;
  testing::MemoryTokenStore tokens;
  testing::ScriptedAccountBackend backend;
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.bench"};
  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<NotesCacheManager> cache;
  std::unique_ptr<AgentNotesConnection> bridge;
  std::unique_ptr<AppState> state;
  std::unique_ptr<APIClient> client;
  std::string editText, editTitle;
};

void BM_OpenMeetingNote(benchmark::State& state) {
  Services services;
  const Note note = twoHourMeeting(0);
  QImage image(900, 700, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    auto model = services.model();
    auto page = services.page(*model);
    model->showNote(note);
    services.waitForParse(*model);
    QApplication::processEvents();
    page->render(&image);
    benchmark::DoNotOptimize(page->builtRows().size());
  }
}
BENCHMARK(BM_OpenMeetingNote)->Unit(benchmark::kMillisecond);

// The parse alone, which the page runs on a worker: for comparison with the two above.
void BM_ParseMeetingNote(benchmark::State& state) {
  const Note note = twoHourMeeting(0);
  for (auto _ : state)
    benchmark::DoNotOptimize(MeetingNoteDocument::parts(note.transcript, note.enhancedText));
}
BENCHMARK(BM_ParseMeetingNote)->Unit(benchmark::kMillisecond);

void BM_RenameSpeakerRewrite(benchmark::State& state) {
  const Note note = twoHourMeeting(0);
  const auto parts = MeetingNoteDocument::parts(note.transcript, note.enhancedText);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        MeetingNoteDocument::renameSpeaker(parts, MeetingParagraph::Side::them, "Maren Olsen"));
}
BENCHMARK(BM_RenameSpeakerRewrite)->Unit(benchmark::kMillisecond);

void BM_RenameOnScreen(benchmark::State& state) {
  Services services;
  auto model = services.model();
  auto page = services.page(*model);
  model->showNote(twoHourMeeting(0));
  services.waitForParse(*model);
  QApplication::processEvents();
  QImage image(900, 700, QImage::Format_ARGB32_Premultiplied);
  int n = 0;
  for (auto _ : state) {
    model->renameMeetingSpeaker(MeetingParagraph::Side::them, ++n % 2 ? "Maren Olsen" : "Jo Kim");
    QApplication::processEvents();
    page->render(&image);
  }
}
BENCHMARK(BM_RenameOnScreen)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  return runOffscreenQtBenchmarks(argc, argv);
}
