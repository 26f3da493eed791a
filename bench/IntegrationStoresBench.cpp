// On a private Evolution Data Server (its own session bus and throwaway home):
// ContactsService::fetchContacts("") over 2,000 contacts (every entry built and ordered anew on
// each call), and CalendarService::createEvent into a local calendar. Real time, since both
// mostly wait for the factories.
#include <glib.h> // first: GLib's macros must not meet other headers in one unit

#include "app/integrations/CalendarService.h"
#include "app/integrations/ContactsService.h"
#include "base/SettingsStore.h"
#include "platform/calendar/EdsCalendarStore.h"
#include "platform/calendar/EdsContactsSource.h"
#include "platform/calendar/EdsSession.h"
#include "platform/calendar/tests/PrivateEds.h"

#include <benchmark/benchmark.h>
#include <libebook/libebook.h>

#include <cstdio>

namespace {
using namespace orv;

constexpr int benchContactCount = 2000;

bool addBenchContacts() {
  GError* error = nullptr;
  ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &error);
  if (!registry)
    return false;
  ESource* source = e_source_registry_ref_builtin_address_book(registry);
  EClient* book = e_book_client_connect_sync(source, noWaitForOnline, nullptr, &error);
  g_object_unref(source);
  g_object_unref(registry);
  if (!book)
    return false;
  GSList* contacts = nullptr;
  for (int i = 0; i < benchContactCount; ++i) {
    char card[512];
    std::snprintf(card, sizeof card,
                  "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Family%d;Person%04d;;;\r\nFN:Person%04d "
                  "Family%d\r\nEMAIL:person%d@bench.test\r\nTEL:+44 20 7946 %04d\r\nORG:Acme\r\n"
                  "ADR:;;%d Main St;Leeds;;LS1 1AA;UK\r\nEND:VCARD\r\n",
                  i, (i * 7919) % benchContactCount, (i * 7919) % benchContactCount, i, i, i, i);
    contacts = g_slist_prepend(contacts, e_contact_new_from_vcard(card));
  }
  const bool added = e_book_client_add_contacts_sync(
      E_BOOK_CLIENT(book), contacts, E_BOOK_OPERATION_FLAG_NONE, nullptr, nullptr, &error);
  g_slist_free_full(contacts, g_object_unref);
  g_object_unref(book);
  if (error)
    g_error_free(error);
  return added;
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
    if (!addBenchContacts()) {
      failure = "the contacts were not added";
      return;
    }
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
