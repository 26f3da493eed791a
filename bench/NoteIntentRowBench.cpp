// The notes library's intent icons for 5,000 notes, each with e-mail, WhatsApp, calendar and
// reminder drafts (some with times and confidences): ranking the apps of every note (the
// library asks this of each note to decide whether it gets a row), and building and drawing
// the rows of the 20 notes a screen shows.
#include "app/integrations/IntegrationManager.h"
#include "app/meetings/followups/NoteIntentApps.h"
#include "app/meetings/followups/views/NoteIntentIconRow.h"
#include "base/ManualClock.h"
#include "bench/OffscreenQtBenchmarks.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace orv {
namespace {

constexpr int benchNotes = 5000;

IntentsExtractResponse benchIntents(int n) {
  IntentsExtractResponse intents;
  for (int k = 0; k < 1 + n % 3; ++k) {
    ExtractedEmailDraft mail;
    mail.subject = "Follow up " + std::to_string(n);
    mail.sendAt = n % 2 ? std::optional<std::string>("2026-12-18T09:00:00Z") : std::nullopt;
    mail.confidence = n % 5 ? ExtractionConfidence::high : ExtractionConfidence::low;
    intents.emailDrafts.push_back(mail);
  }
  if (n % 2) {
    ExtractedWhatsAppDraft chat;
    chat.toName = "Ana";
    chat.sendAt = "2026-12-17T18:30:00.250Z";
    intents.whatsappDrafts.push_back(chat);
  }
  CanonicalCalendarEvent event;
  event.title = "Review";
  event.startAt = "2026-12-2" + std::to_string(n % 10) + "T10:00:00Z";
  intents.calendarEvents.push_back(event);
  ExtractedReminder reminder;
  reminder.title = "Call";
  reminder.dueAt = "not a time";
  intents.reminders.push_back(reminder);
  return intents;
}

std::vector<IntentsExtractResponse> benchLibrary() {
  std::vector<IntentsExtractResponse> notes;
  for (int n = 0; n < benchNotes; ++n)
    notes.push_back(benchIntents(n));
  return notes;
}

void BM_TopAppsForLibrary(benchmark::State& state) {
  const auto notes = benchLibrary();
  ManualClock clock;
  for (auto _ : state) {
    std::size_t shown = 0;
    for (const auto& intents : notes)
      shown += NoteIntentApps::topApps(intents, clock.wallNow()).size();
    benchmark::DoNotOptimize(shown);
  }
  state.SetItemsProcessed(state.iterations() * benchNotes);
}
BENCHMARK(BM_TopAppsForLibrary)->Unit(benchmark::kMillisecond);

void BM_IconRowsOfAScreen(benchmark::State& state) {
  const auto notes = benchLibrary();
  ManualClock clock;
  // No plugins: the rows never show a preview here.
  IntegrationManager manager(IntegrationEnvironment{},
                             [](const IntegrationEnvironment&) {
                               return std::vector<std::shared_ptr<IntegrationPlugin>>{};
                             });
  QImage canvas(120, 40, QImage::Format_ARGB32_Premultiplied);
  int start = 0;
  for (auto _ : state) {
    for (int k = 0; k < 20; ++k) {
      bool previewing = false;
      NoteIntentIconRow row(notes[std::size_t(start + k) % notes.size()],
                            Binding<bool>::to(previewing), &manager, clock);
      row.resize(row.size());
      QPainter painter(&canvas);
      row.render(&painter);
    }
    start += 20;
  }
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_IconRowsOfAScreen)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  return runOffscreenQtBenchmarks(argc, argv);
}
