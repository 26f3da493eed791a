// On a private Evolution Data Server (its own session bus and throwaway home):
// ContactsService::fetchContacts("") over 2,000 contacts (every entry built and ordered anew on
// each call), and CalendarService::createEvent into a local calendar. Real time, since both
// mostly wait for the factories.
#include "app/integrations/CalendarService.h"
#include "app/integrations/ContactsService.h"
#include "base/SettingsStore.h"
#include "platform/calendar/EdsCalendarStore.h"
#include "platform/calendar/EdsContactsSource.h"
#include "platform/calendar/tests/PrivateEds.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {
using namespace orv;

constexpr int benchContactCount = 2000;

// Names in a shuffled order, so that the listing's ordering has work to do.
std::vector<std::string> benchContacts() {
  std::vector<std::string> cards;
  for (int i = 0; i < benchContactCount; ++i) {
    char card[512];
    const int name = (i * 7919) % benchContactCount;
    std::snprintf(card, sizeof card,
                  "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Family%d;Person%04d;;;\r\nFN:Person%04d "
                  "Family%d\r\nEMAIL:person%d@bench.test\r\nTEL:+44 20 7946 %04d\r\nORG:Acme\r\n"
                  "ADR:;;%d Main St;Leeds;;LS1 1AA;UK\r\nEND:VCARD\r\n",
                  i, name, name, i, i, i, i);
    cards.emplace_back(card);
  }
  return cards;
}

struct StoresBench {
  orv::testing::PrivateEds eds;
  std::string failure;
  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<ContactsService> contacts;
  std::unique_ptr<CalendarService> calendar;

  StoresBench() {
    if (failure = orv::testing::PrivateEds::missingPrograms(); !failure.empty())
      return;
    if (failure = eds.start(); !failure.empty())
      return;
    if (failure = orv::testing::PrivateEds::addContacts(benchContacts()); !failure.empty())
      return;
    contacts = std::make_unique<ContactsService>(
        std::make_shared<EdsContactsSource>(std::chrono::seconds(20)));
    settings = std::make_unique<SettingsStore>(std::filesystem::path(std::getenv("HOME")) /
                                               "bench-settings.json");
    calendar = std::make_unique<CalendarService>(
        std::make_shared<EdsCalendarStore>(std::chrono::seconds(20)), *settings);
    if (calendar->authorizationStatus.get() != CalendarAuthorizationStatus::fullAccess)
      failure = "no calendar access";
  }

  static StoresBench& shared() {
    static StoresBench bench;
    return bench;
  }
};

void BM_FetchAllContacts(benchmark::State& state) {
  auto& bench = StoresBench::shared();
  if (!bench.failure.empty())
    return state.SkipWithError(bench.failure.c_str());
  for (auto _ : state) {
    const auto entries = bench.contacts->fetchContacts("");
    if (entries.size() != benchContactCount)
      return state.SkipWithError(("listed " + std::to_string(entries.size())).c_str());
  }
}
BENCHMARK(BM_FetchAllContacts)
    ->Name("fetchContacts/all-2000")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_CreateEvent(benchmark::State& state) {
  auto& bench = StoresBench::shared();
  if (!bench.failure.empty())
    return state.SkipWithError(bench.failure.c_str());
  ExtractedCalendarEvent event;
  event.title = "Design review";
  event.date = "2026-03-05";
  event.startTime = "10:00";
  event.duration = 45;
  event.location = "Room 4";
  event.notes = "Bring slides";
  event.attendees = {"Sam", "Dave"};
  for (auto _ : state)
    benchmark::DoNotOptimize(bench.calendar->createEvent(event));
}
BENCHMARK(BM_CreateEvent)->Name("createEvent")->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
