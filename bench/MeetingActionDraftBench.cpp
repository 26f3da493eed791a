// MeetingActionRunner::draft for an action that names someone, on a private Evolution Data
// Server (its own session bus and throwaway home) holding 300 contacts. "cold": each iteration a
// name not looked up before in the process, so the resolver queries the address book; "cached":
// the same name every time, answered from the resolver's per-name cache. Real time, since a cold
// draft mostly waits for the address-book factory.
#include <glib.h> // first: GLib's macros must not meet other headers in one unit

#include "app/meetings/actions/MeetingActionRunner.h"
#include "app/meetings/actions/RecipientResolver.h"
#include "base/SettingsStore.h"
#include "bench/BenchOnce.h"
#include "platform/calendar/EdsContactsSource.h"
#include "platform/calendar/EdsSession.h"
#include "platform/calendar/tests/PrivateEds.h"

#include <benchmark/benchmark.h>
#include <libebook/libebook.h>

#include <cstdio>

namespace {
using namespace orv;

constexpr int contactCount = 300;

// Of one length, so that no name begins another (the address book matches name beginnings).
std::string givenName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "Person%03d", i);
  return name;
}

// Fills the default address book; false when EDS did not take them.
bool addContacts() {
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
  for (int i = 0; i < contactCount; ++i) {
    EContact* contact = e_contact_new();
    const std::string given = givenName(i), family = "Family" + std::to_string(i);
    const std::string full = given + " " + family, email = given + "@draft.test";
    e_contact_set(contact, E_CONTACT_GIVEN_NAME, given.c_str());
    e_contact_set(contact, E_CONTACT_FAMILY_NAME, family.c_str());
    e_contact_set(contact, E_CONTACT_FULL_NAME, full.c_str());
    GList emails{const_cast<char*>(email.c_str()), nullptr, nullptr};
    e_contact_set(contact, E_CONTACT_EMAIL, &emails);
    contacts = g_slist_prepend(contacts, contact);
  }
  const bool added = e_book_client_add_contacts_sync(
      E_BOOK_CLIENT(book), contacts, E_BOOK_OPERATION_FLAG_NONE, nullptr, nullptr, &error);
  g_slist_free_full(contacts, g_object_unref);
  g_object_unref(book);
  if (error)
    g_error_free(error);
  return added;
}

struct DraftBench {
  orv::testing::PrivateEds eds;
  std::string failure;
  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<MeetingActionRunner> runner;

  DraftBench() {
    if (failure = orv::testing::PrivateEds::missingPrograms(); !failure.empty())
      return;
    if (failure = eds.start(); !failure.empty())
      return;
    if (!addContacts()) {
      failure = "the contacts were not added";
      return;
    }
    auto contacts = std::make_shared<EdsContactsSource>();
    if (auto why = contacts->unreachableReason(std::chrono::seconds(20))) {
      failure = *why;
      return;
    }
    RecipientResolver::setContactsSource(contacts);
    settings = std::make_unique<SettingsStore>(std::filesystem::path(std::getenv("HOME")) /
                                               "bench-settings.json");
    MeetingActionRunner::Environment env;
    env.defaults = settings.get();
    runner = std::make_unique<MeetingActionRunner>(env);
  }

  static DraftBench& shared() {
    static DraftBench bench;
    return bench;
  }

  static MeetingAction actionFor(const std::string& who) {
    MeetingAction action;
    action.title = "Send the notes";
    action.app = MeetingAction::App::gmail;
    action.who = who;
    action.whenHint = "tomorrow at 3 pm";
    action.quote = "I'll send " + who + " the notes tomorrow";
    return action;
  }
};

void BM_DraftCold(benchmark::State& state) {
  auto& bench = DraftBench::shared();
  if (!bench.failure.empty())
    return state.SkipWithError(bench.failure.c_str());
  int next = 1; // Person000 serves the cached run
  for (auto _ : state) {
    if (next >= contactCount)
      return state.SkipWithError("more iterations than contacts");
    const auto draft = bench.runner->draft(DraftBench::actionFor(givenName(next)));
    if (draft.recipient != givenName(next++) + "@draft.test")
      return state.SkipWithError(("no address found: " + draft.recipient).c_str());
  }
}
BENCHMARK(BM_DraftCold)
    ->Name("draft/cold")
    ->Iterations(orv::bench::iterations(contactCount - 1))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_DraftCached(benchmark::State& state) {
  auto& bench = DraftBench::shared();
  if (!bench.failure.empty())
    return state.SkipWithError(bench.failure.c_str());
  const auto action = DraftBench::actionFor(givenName(0));
  if (bench.runner->draft(action).recipient != "Person000@draft.test")
    return state.SkipWithError("no address found");
  for (auto _ : state)
    benchmark::DoNotOptimize(bench.runner->draft(action));
}
BENCHMARK(BM_DraftCached)->Name("draft/cached")->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
