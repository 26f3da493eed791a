// The calendar, task and contact stores against a private Evolution Data Server.
#include <gtest/gtest.h>

#include <glib.h>

#include "platform/calendar/EdsCalendarStore.h"
#include "platform/calendar/EdsContactsSource.h"
#include "platform/calendar/EdsSession.h"
#include "platform/calendar/tests/PrivateEds.h"

#include <libebook/libebook.h>
#include <libecal/libecal.h>

using namespace orv;
using namespace std::chrono_literals;

namespace {

// Generous bounds: the first call of a test starts the factories.
constexpr auto edsTestBound = 20s;

// Counts from the epoch of WallTime's clock, so that a test can save a time and compare the same
// number with what secondsOf reads back.
WallTime atSeconds(int64_t seconds) {
  return WallTime(std::chrono::seconds(seconds));
}

// What one saved component holds, read back through EDS's own client.
struct StoredItem {
  std::string summary, description;
  // Seconds since 1970, filled for events only. 0 also stands for a missing or null time.
  int64_t start = 0, end = 0;
  bool hasDue = false, hasAlarm = false;
};

// Takes over the reference to t and drops it, so a getter's result can be passed straight in.
// i_cal_time_as_timet applies no zone, so the number is the true instant only for a time stored in
// UTC.
int64_t secondsOf(ICalTime* t) {
  if (!t)
    return 0;
  const int64_t s = i_cal_time_is_null_time(t) ? 0 : i_cal_time_as_timet(t);
  g_object_unref(t);
  return s;
}

// Reads through a registry and client of its own, so a test sees what reached the server and not
// what the store under test remembers. A failed connection gives an empty list but has already
// failed the test through EXPECT_TRUE, so it cannot pass for an empty calendar.
std::vector<StoredItem> storedItems(ECalClientSourceType type) {
  GError* error = nullptr;
  ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &error);
  EXPECT_TRUE(registry) << (error ? error->message : "");
  if (!registry)
    return {};
  ESource* source = type == E_CAL_CLIENT_SOURCE_TYPE_EVENTS
                        ? e_source_registry_ref_default_calendar(registry)
                        : e_source_registry_ref_default_task_list(registry);
  EClient* client = e_cal_client_connect_sync(source, type, noWaitForOnline, nullptr, &error);
  g_object_unref(source);
  g_object_unref(registry);
  EXPECT_TRUE(client) << (error ? error->message : "");
  if (!client)
    return {};
  GSList* components = nullptr;
  // "#t" is the query that matches every component.
  EXPECT_TRUE(
      e_cal_client_get_object_list_sync(E_CAL_CLIENT(client), "#t", &components, nullptr, &error));
  std::vector<StoredItem> items;
  for (GSList* c = components; c; c = c->next) {
    auto* component = static_cast<ICalComponent*>(c->data);
    StoredItem item;
    // The getters return null for an absent property, and a std::string must not be built from
    // null; an absent text therefore reads as empty.
    item.summary = i_cal_component_get_summary(component) ?: "";
    item.description = i_cal_component_get_description(component) ?: "";
    if (type == E_CAL_CLIENT_SOURCE_TYPE_EVENTS) {
      item.start = secondsOf(i_cal_component_get_dtstart(component));
      item.end = secondsOf(i_cal_component_get_dtend(component));
    }
    // Only the presence of a due date or an alarm matters here. Each getter hands over a reference
    // when it finds something, which is dropped once the flag is set.
    ICalProperty* due = i_cal_component_get_first_property(component, I_CAL_DUE_PROPERTY);
    item.hasDue = due;
    if (due)
      g_object_unref(due);
    ICalComponent* alarm = i_cal_component_get_first_component(component, I_CAL_VALARM_COMPONENT);
    item.hasAlarm = alarm;
    if (alarm)
      g_object_unref(alarm);
    items.push_back(item);
  }
  // Frees the list and its components together. The items hold copies of the texts by now, so they
  // stay valid.
  g_slist_free_full(components, g_object_unref);
  g_object_unref(client);
  return items;
}

// Writes to the built-in address book. The ASSERT macros return from this helper only, so after a
// failure here the calling test is marked failed but still runs on.
void addContact(const std::string& given, const std::string& family,
                const std::vector<std::string>& emails) {
  GError* error = nullptr;
  ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &error);
  ASSERT_TRUE(registry) << (error ? error->message : "");
  ESource* source = e_source_registry_ref_builtin_address_book(registry);
  EClient* book = e_book_client_connect_sync(source, noWaitForOnline, nullptr, &error);
  g_object_unref(source);
  g_object_unref(registry);
  ASSERT_TRUE(book) << (error ? error->message : "");
  EContact* contact = e_contact_new();
  if (!given.empty())
    e_contact_set(contact, E_CONTACT_GIVEN_NAME, given.c_str());
  if (!family.empty())
    e_contact_set(contact, E_CONTACT_FAMILY_NAME, family.c_str());
  // The space goes in only between two non-empty parts: "Sam" and "Lee" give "Sam Lee", while
  // "Sam" alone stays "Sam".
  const std::string full = given + (given.empty() || family.empty() ? "" : " ") + family;
  e_contact_set(contact, E_CONTACT_FULL_NAME, full.c_str());
  GList* list = nullptr;
  // The nodes borrow the strings in emails, so g_list_free below releases the nodes alone. Without
  // addresses the list stays null and the contact gets none.
  for (const auto& email : emails)
    list = g_list_append(list, const_cast<char*>(email.c_str()));
  e_contact_set(contact, E_CONTACT_EMAIL, list);
  g_list_free(list);
  EXPECT_TRUE(e_book_client_add_contact_sync(E_BOOK_CLIENT(book), contact,
                                             E_BOOK_OPERATION_FLAG_NONE, nullptr, nullptr, &error))
      << (error ? error->message : "");
  g_object_unref(contact);
  g_object_unref(book);
}

class EdsStores : public ::testing::Test {
protected:
  // Both a skip and a failed start keep the test body from running, so the bodies can rely on a
  // running bus.
  void SetUp() override {
    if (const auto missing = orv::testing::PrivateEds::missingPrograms(); !missing.empty())
      GTEST_SKIP() << "Evolution Data Server is " << missing;
    const auto failed = eds_.start();
    ASSERT_TRUE(failed.empty()) << failed;
  }

  // A fixture member outlives the locals of the test body: the stores are destroyed before their
  // bus is stopped.
  orv::testing::PrivateEds eds_;
};

} // namespace

TEST_F(EdsStores, AnEventLandsInTheDefaultCalendarWithItsSlotAndNotes) {
  EdsCalendarStore store(edsTestBound);
  ASSERT_EQ(store.access(CalendarStore::Entity::event), CalendarStore::Access::granted)
      << store.unreachableReason(CalendarStore::Entity::event).value_or("");
  EXPECT_TRUE(store.requestAccess(CalendarStore::Entity::event));
  // Line breaks, an empty line and curly quotes must all survive the iCalendar escaping on the way
  // in and out.
  const std::string notes = "Agenda\nWho: Sam\n\nFrom the meeting:\n\u201Clet's meet\u201D";
  const auto saved = store.saveEvent(
      {"Meet Sam", atSeconds(1'800'000'000), atSeconds(1'800'000'000 + 1800), notes});
  ASSERT_FALSE(saved) << *saved;

  const auto items = storedItems(E_CAL_CLIENT_SOURCE_TYPE_EVENTS);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].summary, "Meet Sam");
  EXPECT_EQ(items[0].description, notes);
  EXPECT_EQ(items[0].start, 1'800'000'000);
  EXPECT_EQ(items[0].end, 1'800'000'000 + 1800);
  EXPECT_TRUE(storedItems(E_CAL_CLIENT_SOURCE_TYPE_TASKS).empty()) << "not a task as well";
}

TEST_F(EdsStores, AReminderIsATaskWithoutDueDateOrAlarm) {
  EdsCalendarStore store(edsTestBound);
  ASSERT_EQ(store.access(CalendarStore::Entity::reminder), CalendarStore::Access::granted)
      << store.unreachableReason(CalendarStore::Entity::reminder).value_or("");
  ASSERT_FALSE(store.saveReminder("Send the deck", "To Sam before Friday"));
  // Empty notes must read back as an empty description.
  ASSERT_FALSE(store.saveReminder("No notes", ""));

  auto items = storedItems(E_CAL_CLIENT_SOURCE_TYPE_TASKS);
  ASSERT_EQ(items.size(), 2u);
  // The order in which the server lists tasks is not relied on. By summary, "No notes" comes
  // before "Send the deck".
  std::sort(items.begin(), items.end(),
            [](const StoredItem& a, const StoredItem& b) { return a.summary < b.summary; });
  EXPECT_EQ(items[0].summary, "No notes");
  EXPECT_EQ(items[0].description, "");
  EXPECT_EQ(items[1].summary, "Send the deck");
  EXPECT_EQ(items[1].description, "To Sam before Friday");
  for (const auto& item : items) {
    EXPECT_FALSE(item.hasDue) << item.summary;
    EXPECT_FALSE(item.hasAlarm) << item.summary;
  }
  EXPECT_TRUE(storedItems(E_CAL_CLIENT_SOURCE_TYPE_EVENTS).empty());
}

TEST_F(EdsStores, ANameSearchFindsByNameAndQuotesOrWildcardsMatchNothingElse) {
  addContact("Sam", "Lee", {"sam@lee.test", "sam.work@lee.test"});
  addContact("Priya", "Shah", {"priya@shah.test"});
  addContact("Jo", "O'Brien", {"jo@obrien.test"});
  // A contact without an address must still be found, with an empty address list.
  addContact("Noel", "Park", {});

  EdsContactsSource contacts(edsTestBound);
  ASSERT_TRUE(contacts.available()) << contacts.unreachableReason().value_or("");

  const ContactsSource::Candidate sam{"Sam Lee", {"sam@lee.test", "sam.work@lee.test"}};
  // The first six names match by case-insensitive prefix on the full, given or family name. Next
  // comes a name nobody has, then pattern characters: "S*" or "_am" would find Sam if they acted
  // as wildcards. The last ones hold quotes, a backslash and brackets, which would end the quoted
  // value or add a clause if they entered the query unescaped. Taken literally, they begin no
  // contact's name.
  struct NameCase {
    std::string spoken;
    std::vector<ContactsSource::Candidate> expected;
  } cases[] = {
      {"Sam", {sam}},
      {"sam", {sam}},
      {"Sam Lee", {sam}},
      {"Lee", {sam}},
      {"Jo O'Brien", {{"Jo O'Brien", {"jo@obrien.test"}}}},
      {"Noel", {{"Noel Park", {}}}},
      {"Nobody", {}},
      {"*", {}},
      {"%", {}},
      {"_am", {}},
      {"S*", {}},
      {"\"", {}},
      {"\\", {}},
      {"Sam\" ) (or (contains \"full_name\" \"\")", {}},
      {"\") (exists \"email\") (\"", {}},
  };
  for (const auto& c : cases) {
    // An empty result and a failed search are told apart: a query the server rejects would also
    // give no candidates, so the failure is checked first.
    const auto found = contacts.search(c.spoken);
    EXPECT_FALSE(found.failure) << c.spoken << ": " << found.failure.value_or("");
    EXPECT_EQ(found.candidates, c.expected) << c.spoken;
  }
}

// The unreachable case needs a process whose session bus was never reached: GLib keeps the
// first one it connects to, so it runs in a fresh child of the test program.
TEST(EdsStoresUnreachable, NoRegistryMeansNoAccessAndNoAddressBooks) {
  // This style runs the test program anew for the child instead of only forking, so the child has
  // no session-bus connection yet when it sets the address.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The environment changes stay in the child. It exits with 0 only if access, the request, the
  // save and the address books are all refused, and its stderr must also carry the registry's
  // reason.
  EXPECT_EXIT(
      {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orv-no-bus", 1);
        ::unsetenv("DISPLAY");
        EdsCalendarStore store(2s);
        EdsContactsSource contacts(2s);
        const bool refused =
            store.access(CalendarStore::Entity::event) == CalendarStore::Access::refused &&
            !store.requestAccess(CalendarStore::Entity::reminder) &&
            store.saveEvent({"x", atSeconds(0), atSeconds(60), ""}).has_value();
        std::fprintf(stderr, "calendar: %s\n",
                     store.unreachableReason(CalendarStore::Entity::event).value_or("-").c_str());
        std::exit(refused && !contacts.available() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "calendar: the source registry is not reachable");
}
