// The calendar and contacts services against a private Evolution Data Server.
#include <gtest/gtest.h>

#include <glib.h>

#include "app/integrations/CalendarError.h"
#include "app/integrations/CalendarService.h"
#include "app/integrations/ContactsService.h"
#include "base/SettingsStore.h"
#include "platform/calendar/EdsCalendarStore.h"
#include "platform/calendar/EdsContactsSource.h"
#include "platform/calendar/EdsSession.h"
#include "platform/calendar/tests/PrivateEds.h"

#include <libebook/libebook.h>
#include <libecal/libecal.h>
#include <unicode/locid.h>

#include <chrono>
#include <cstring>
#include <thread>

using namespace orv;
using namespace std::chrono_literals;

namespace {

// Generous: the first call of a test starts the factories.
constexpr auto desktopStoresBound = 20s;

// Every caller owns the returned reference and must unref it. A failure is recorded without ending
// the test, so callers still have to check for null.
ESourceRegistry* testRegistry() {
  GError* error = nullptr;
  ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &error);
  EXPECT_TRUE(registry) << (error ? error->message : "");
  return registry;
}

// A local calendar; a read-only one reads a file of its own that it may not write.
void addCalendar(const std::string& uid, const std::string& title, bool readOnly = false) {
  // The helper returns void because the ASSERT macros can only leave a void function; a test that
  // calls it runs on after such a failure.
  ESourceRegistry* registry = testRegistry();
  ASSERT_TRUE(registry);
  GError* error = nullptr;
  // The uid is chosen by the test, so the same string later finds the calendar through storedEvent
  // and shows up as its identifier in the service.
  ESource* source = e_source_new_with_uid(uid.c_str(), nullptr, &error);
  e_source_set_display_name(source, title.c_str());
  e_source_set_parent(source, "local-stub");
  auto* calendar = e_source_get_extension(source, E_SOURCE_EXTENSION_CALENDAR);
  e_source_backend_set_backend_name(E_SOURCE_BACKEND(calendar), "local");
  if (readOnly) {
    // Each read-only calendar gets its own file under the home folder, named after its uid, so two
    // of them would not share content.
    const auto file = std::filesystem::path(g_get_home_dir()) / (uid + ".ics");
    // A valid calendar without events has to be on disk before the source is committed, as the
    // backend reads this file rather than creating one.
    std::ofstream(file) << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n";
    auto* local = E_SOURCE_LOCAL(e_source_get_extension(source, E_SOURCE_EXTENSION_LOCAL_BACKEND));
    GFile* custom = g_file_new_for_path(file.c_str());
    e_source_local_set_custom_file(local, custom);
    // This flag is what makes the client report itself as read-only, which the check after
    // connecting relies on.
    e_source_local_set_writable(local, FALSE);
    g_object_unref(custom);
  }
  // Committing hands the source to the registry service; until then it exists only in this process
  // and no calendar factory could open it.
  EXPECT_TRUE(e_source_registry_commit_source_sync(registry, source, nullptr, &error))
      << (error ? error->message : "");
  // The calendar connects, and only the read-only one says so. A calendar factory that starts
  // now reads the sources beside the commit and may not know this one yet: asked again until it
  // does.
  EClient* client = nullptr;
  // The loop has no condition of its own and tries at least once. It ends with a client, with an
  // error other than the unknown source, or once 20 seconds have passed; the last error is then
  // kept for the message below.
  for (auto until = std::chrono::steady_clock::now() + desktopStoresBound;;) {
    client = e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, noWaitForOnline,
                                       nullptr, &error);
    if (client || !error || !std::strstr(error->message, "No such source") ||
        std::chrono::steady_clock::now() >= until)
      break;
    // GLib expects an empty error pointer on each call, so the old error is freed and nulled
    // before the next try.
    g_clear_error(&error);
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(client) << (error ? error->message : "");
  if (client) {
    // The cast turns GLib's integer boolean into a C++ one, so the comparison is between two truth
    // values and not between an int and a bool.
    EXPECT_EQ(bool(e_client_is_readonly(client)), readOnly) << title;
    g_object_unref(client);
  }
  g_object_unref(source);
  g_object_unref(registry);
}

// What one stored event holds, read back through EDS's own client.
struct StoredEvent {
  // A floating time leaves its zone empty. The start and end are in iCalendar form, such as
  // 20260305T090000.
  std::string summary, description, location, start, end, startZone, endZone;
  std::string alarmAction;
  // Seconds relative to the trigger's reference point, negative for earlier: -900 is 15 minutes
  // before. With several alarms the last one read is kept here and in alarmAction, while alarms
  // counts them all.
  int alarmOffset = 0;
  int alarms = 0;
};

// Takes over the reference to t and releases it, so the getters' results can be passed in
// directly. A null time gives an empty text and leaves zone as it was.
std::string timeText(ICalTime* t, std::string& zone) {
  if (!t)
    return "";
  // This text is a fresh allocation and needs g_free, unlike the tzid below, which belongs to the
  // time object and must be copied before that is released.
  char* text = i_cal_time_as_ical_string(t);
  std::string out = text ? text : "";
  g_free(text);
  const char* tzid = i_cal_time_get_tzid(t);
  zone = tzid ? tzid : "";
  g_object_unref(t);
  return out;
}

// Opens a registry and client of its own, apart from the service under test, so what it returns
// really went through the calendar server. Nullopt covers a missing registry, calendar, connection
// or event alike.
std::optional<StoredEvent> storedEvent(const std::string& calendarUid, const std::string& uid) {
  ESourceRegistry* registry = testRegistry();
  if (!registry)
    return std::nullopt;
  // Looking up an unknown calendar uid gives null, which skips the connection and ends in nullopt
  // below.
  ESource* source = e_source_registry_ref_source(registry, calendarUid.c_str());
  GError* error = nullptr;
  EClient* client = source ? e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS,
                                                       noWaitForOnline, nullptr, &error)
                           : nullptr;
  if (source)
    g_object_unref(source);
  g_object_unref(registry);
  if (!client)
    return std::nullopt;
  ICalComponent* component = nullptr;
  // The null after the uid is the recurrence id: the event itself is asked for, not a single
  // occurrence of a series.
  const bool found = e_cal_client_get_object_sync(E_CAL_CLIENT(client), uid.c_str(), nullptr,
                                                  &component, nullptr, nullptr);
  g_object_unref(client);
  if (!found)
    return std::nullopt;
  StoredEvent event;
  // The getters return null for an absent property; the ?: replaces that with an empty string,
  // since a std::string must not be built from null.
  event.summary = i_cal_component_get_summary(component) ?: "";
  event.description = i_cal_component_get_description(component) ?: "";
  event.location = i_cal_component_get_location(component) ?: "";
  event.start = timeText(i_cal_component_get_dtstart(component), event.startZone);
  event.end = timeText(i_cal_component_get_dtend(component), event.endZone);
  // The component keeps the position of this walk itself, so nothing inside the loop may start
  // another search on component. Each alarm comes as a new reference, released at the end of its
  // round.
  for (ICalComponent* alarm =
           i_cal_component_get_first_component(component, I_CAL_VALARM_COMPONENT);
       alarm; alarm = i_cal_component_get_next_component(component, I_CAL_VALARM_COMPONENT)) {
    ++event.alarms;
    if (ICalProperty* action = i_cal_component_get_first_property(alarm, I_CAL_ACTION_PROPERTY)) {
      // Only the display action is told apart; other kinds of alarm become "?" and so fail a
      // comparison with "DISPLAY".
      event.alarmAction =
          i_cal_property_get_action(action) == I_CAL_ACTION_DISPLAY ? "DISPLAY" : "?";
      g_object_unref(action);
    }
    if (ICalProperty* property =
            i_cal_component_get_first_property(alarm, I_CAL_TRIGGER_PROPERTY)) {
      ICalTrigger* trigger = i_cal_property_get_trigger(property);
      ICalDuration* offset = i_cal_trigger_get_duration(trigger);
      // The duration is flattened to signed seconds, so a trigger of minus 15 minutes reads as
      // -900.
      event.alarmOffset = i_cal_duration_as_int(offset);
      g_object_unref(offset);
      g_object_unref(trigger);
      g_object_unref(property);
    }
    g_object_unref(alarm);
  }
  g_object_unref(component);
  return event;
}

// A contact written as vCard lines, into the built-in address book.
void addVCard(const std::string& lines) {
  // The closing line is appended directly, so lines must end with its own CRLF. The result is an
  // error text, empty when the contact was stored.
  const auto failed = orv::testing::PrivateEds::addContacts(
      {"BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n"});
  ASSERT_TRUE(failed.empty()) << failed;
}

// Keeps the order of the entries, so one comparison checks both which contacts were found and how
// they were sorted.
std::vector<std::string> givenNames(const std::vector<ContactEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& entry : entries)
    names.push_back(entry.firstName);
  return names;
}

// Gives a start and a duration but sets no end time: 09:00 plus 30 minutes must be stored as
// ending at 09:30.
ExtractedCalendarEvent standup() {
  ExtractedCalendarEvent event;
  event.id = "standup";
  event.title = "Standup";
  event.date = "2026-03-05";
  event.startTime = "09:00";
  event.duration = 30;
  event.location = "Room 4";
  event.notes = "Bring slides";
  event.attendees = {"Sam", "Dave"};
  return event;
}

class DesktopStores : public ::testing::Test {
protected:
  // Without the server programs the tests are skipped, not failed. The time zone is set to a real
  // one other than UTC, so a conversion or an attached zone would show up in the stored times.
  void SetUp() override {
    if (const auto missing = orv::testing::PrivateEds::missingPrograms(); !missing.empty())
      GTEST_SKIP() << "Evolution Data Server is " << missing;
    const auto failed = eds_.start();
    ASSERT_TRUE(failed.empty()) << failed;
    ::setenv("TZ", "Europe/Berlin", 1);
  }

  // Declared first and therefore destroyed last. The services and stores are locals of the tests,
  // so they are gone before the private server stops.
  orv::testing::PrivateEds eds_;
  orv::testing::TempFolder folder_{"orv-desktop-stores"};
  SettingsStore settings_{folder_.path() / "settings.json"};
};

} // namespace

// Each event is written through the service and read back with storedEvent, so the checks cover
// what the server kept and not what the service believes it sent.
TEST_F(DesktopStores, WritableCalendarsAndAnEventWithNotesAlarmAndFloatingTimes) {
  addCalendar("orv-work", "Work");
  addCalendar("orv-family", "family");
  addCalendar("orv-holidays", "Holidays", /*readOnly=*/true);
  // The calendars are added beforehand because the list is read straight after construction,
  // without a refresh in between.
  CalendarService service(std::make_shared<EdsCalendarStore>(desktopStoresBound), settings_);
  ASSERT_EQ(service.authorizationStatus.get(), CalendarAuthorizationStatus::fullAccess);

  // Holidays is expected to be missing from this list, as only calendars that can take an event
  // are offered.
  std::vector<std::string> titles;
  for (const auto& calendar : service.availableCalendars.get())
    titles.push_back(calendar.title);
  // "Personal" is the store's own calendar; upper case sorts before lower case.
  EXPECT_EQ(titles, (std::vector<std::string>{"Personal", "Work", "family"}));

  // Index 1 is Work in the order checked above.
  const auto work = service.availableCalendars.get()[1];
  const auto uid = service.createEvent(standup(), work);
  const auto stored = storedEvent("orv-work", uid);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->summary, "Standup");
  // Notes, attendees and signature are separate paragraphs joined by a blank line, with the
  // attendee names separated by commas.
  EXPECT_EQ(stored->description, "Bring slides\n\nAttendees: Sam, Dave\n\nCreated by Orvindle");
  EXPECT_EQ(stored->location, "Room 4");
  EXPECT_EQ(stored->start, "20260305T090000");
  EXPECT_EQ(stored->end, "20260305T093000");
  // The two zones are joined so that one comparison proves both empty.
  EXPECT_EQ(stored->startZone + stored->endZone, "") << "floating times carry no zone";
  EXPECT_EQ(stored->alarms, 1);
  EXPECT_EQ(stored->alarmAction, "DISPLAY");
  EXPECT_EQ(stored->alarmOffset, -900);

  // An unreadable end is an hour after the start; no notes, attendees or location leave only
  // the signature.
  ExtractedCalendarEvent bare;
  bare.title = "Call";
  bare.date = "2026-03-05";
  bare.startTime = "14:00";
  // An end time that is present but unreadable does not fall back to the duration: the end is
  // 15:00, not the 14:05 that the 5 minutes below would give.
  bare.endTime = "later";
  bare.duration = 5;
  // An empty location must not turn into a placeholder in the stored event.
  bare.location = "";
  const auto bareStored = storedEvent("orv-work", service.createEvent(bare, work));
  ASSERT_TRUE(bareStored);
  EXPECT_EQ(bareStored->description, "Created by Orvindle");
  EXPECT_EQ(bareStored->location, "");
  EXPECT_EQ(bareStored->start, "20260305T140000");
  EXPECT_EQ(bareStored->end, "20260305T150000");
}

TEST_F(DesktopStores, PreferredCalendarWhenItExistsElseTheStoreDefault) {
  addCalendar("orv-family", "family");
  CalendarService service(std::make_shared<EdsCalendarStore>(desktopStoresBound), settings_);
  ASSERT_EQ(service.authorizationStatus.get(), CalendarAuthorizationStatus::fullAccess);

  // The preference is written after the service was built, so this passes only if the setting is
  // read when the default is asked for.
  settings_.set(CalendarService::preferredCalendarKey, std::string("orv-family"));
  EXPECT_EQ(service.defaultCalendar()->identifier, "orv-family");
  // Without a calendar argument the event goes to the default calendar; finding it by that
  // calendar's uid proves where it landed.
  EXPECT_TRUE(storedEvent("orv-family", service.createEvent(standup())));

  // No calendar has this uid, so the preference has to be passed over instead of leaving the
  // service without a default.
  settings_.set(CalendarService::preferredCalendarKey, std::string("orv-gone"));
  const auto fallback = service.defaultCalendar();
  ASSERT_TRUE(fallback);
  // The uid of the server's built-in calendar, the one titled "Personal" in the test above.
  EXPECT_EQ(fallback->identifier, "system-calendar");
  EXPECT_TRUE(storedEvent("system-calendar", service.createEvent(standup())));

  // A calendar passed in that no longer exists is the store's error, passed on.
  try {
    // The calendar is passed explicitly and is not replaced by the default. CalendarError is
    // caught first, so it fails the test even if it is a kind of runtime_error.
    service.createEvent(standup(), CalendarService::Calendar{"orv-removed", "Old"});
    ADD_FAILURE() << "written into a calendar that does not exist";
  } catch (const CalendarError&) {
    ADD_FAILURE() << "not the service's own error";
  } catch (const std::runtime_error& e) {
    // The message has to name the calendar, so the identifier is searched for in the text and the
    // rest of the wording is left free.
    EXPECT_NE(std::string(e.what()).find("orv-removed"), std::string::npos) << e.what();
  }
}

// GLib keeps the first session bus it connects to, so a store that was never reachable runs in
// a fresh child of the test program.
TEST(DesktopStoresUnreachable, NoRegistryIsDeniedAndNothingIsWritten) {
  // This style starts the test program anew for the child instead of only forking, so the child
  // holds no bus connection from earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reports in two ways: the exit code is 0 only when access is denied, the callback got
  // false and no calendar is listed, and stderr must match the message. The flag answered starts
  // as true, so a callback that never runs fails too.
  EXPECT_EXIT(
      {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orv-no-bus", 1);
        ::unsetenv("DISPLAY");
        orv::testing::TempFolder folder("orv-desktop-stores");
        SettingsStore settings(folder.path() / "settings.json");
        CalendarService service(std::make_shared<EdsCalendarStore>(2s), settings);
        bool answered = true;
        service.requestAccess([&](bool granted) { answered = granted; });
        std::string text;
        try {
          service.createEvent(standup());
        } catch (const std::exception& e) {
          // If nothing is thrown, text stays empty and the expected message is not found, so a
          // silent success also fails.
          text = e.what();
        }
        std::fprintf(stderr, "%s\n", text.c_str());
        std::exit(service.authorizationStatus.get() == CalendarAuthorizationStatus::denied &&
                          !answered && service.availableCalendars.get().empty()
                      ? 0
                      : 1);
      },
      ::testing::ExitedWithCode(0),
      "Calendar access not granted. Please enable it in Settings > Plugins.");
}

TEST(ContactEntries, AddressesLeaveOutEmptyPartsOnly) {
  using Address = ContactDirectory::PostalAddress;
  // The parts are street, city, state, postal code and country. An address whose parts are all
  // empty gives no text at all, not an empty one. Three blanks are not empty and are kept
  // untrimmed, and a line break inside the street stays as it is.
  const struct {
    std::optional<Address> address;
    std::optional<std::string> text;
  } rows[] = {
      {std::nullopt, std::nullopt},
      {Address{}, std::nullopt},
      {Address{"1 Main St", "", "", "", "Canada"}, "1 Main St, Canada"},
      {Address{"1 Main St\nFlat 2", "Leeds", "West Yorkshire", "LS1 1AA", "UK"},
       "1 Main St\nFlat 2, Leeds, West Yorkshire, LS1 1AA, UK"},
      {Address{"", "", "", "   ", ""}, "   "},
  };
  for (const auto& row : rows)
    EXPECT_EQ(ContactsService::formatAddress(row.address), row.text)
        << (row.address ? row.address->street : "none");

  // Missing names become empty strings, while the other missing values stay nullopt, so the two
  // kinds of absence remain distinguishable.
  ContactDirectory::Contact bare;
  bare.identifier = "c1";
  const auto entry = ContactsService::makeEntry(bare);
  EXPECT_EQ(entry,
            (ContactEntry{"c1", "", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
}

TEST(ContactEntries, AFailingAddressBookSetsTheErrorThatLaterSuccessesKeep) {
  // Answers with whatever next holds and ignores the search text, which lets the test change the
  // outcome between two calls on the same service.
  struct OneListing final : ContactDirectory {
    Listing next;
    bool readable() override { return true; }
    Listing list(const std::string&) override { return next; }
  };
  auto directory = std::make_shared<OneListing>();
  ContactDirectory::Contact sam;
  sam.identifier = "sam";
  sam.givenName = "Sam";
  // The three values say whether the address book was reachable, what was gathered and which error
  // came up; here a partial result and an error arrive together.
  directory->next = {true, {sam}, "the address book did not answer"};
  ContactsService service(directory);
  EXPECT_EQ(service.fetchContacts("").size(), 1u) << "what was gathered is still listed";
  EXPECT_EQ(service.lastError.get(), "the address book did not answer");
  // A listing without an error must not reset lastError; the message from the first call is
  // expected again below.
  directory->next = {true, {sam}, std::nullopt};
  EXPECT_EQ(service.fetchContacts("").size(), 1u);
  EXPECT_EQ(service.lastError.get(), "the address book did not answer");
  // The contact is still in the listing, so an empty result shows that the unreachable flag alone
  // decides.
  directory->next = {false, {sam}, std::nullopt};
  EXPECT_TRUE(service.fetchContacts("").empty()) << "unreachable lists nothing";
}

TEST_F(DesktopStores, ContactsListedByGivenNameWithTheirFirstValues) {
  // Two e-mail addresses, numbers and postal addresses check that the first of each is taken. The
  // empty ORG line must count as no company.
  addVCard("N:Lee;Sam;;;\r\nFN:Sam Lee\r\nEMAIL:sam@lee.test\r\nEMAIL:sam.work@lee.test\r\n"
           "TEL:+44 20 7946 0000\r\nTEL:+44 20 7946 0001\r\nORG:\r\n"
           "ADR:;;1 Main St;;;;Canada\r\nADR:;;Second St;Leeds;;;UK\r\n");
  // The lower-case name checks the sorting, and the address of nothing but separators must come
  // out as none.
  addVCard("N:Brown;bob;;;\r\nFN:bob Brown\r\nORG:Acme\r\nADR:;;;;;;\r\n");
  addVCard("N:Ames;Alice;;;\r\nFN:Alice Ames\r\n");
  // Without an N line there is no given name, so this contact has an empty first name and sorts to
  // the front.
  addVCard("FN:No Name\r\nEMAIL:someone@example.test\r\n");
  ContactsService service(std::make_shared<EdsContactsSource>(desktopStoresBound));

  UErrorCode status = U_ZERO_ERROR;
  // The order depends on the locale's collation, so it is fixed here before the first fetch.
  // English rules give Alice, bob, Sam; comparing bytes would put Sam before bob.
  icu::Locale::setDefault(icu::Locale("en_US"), status); // this process only
  const auto all = service.fetchContacts("");
  EXPECT_EQ(givenNames(all), (std::vector<std::string>{"", "Alice", "bob", "Sam"}));
  ASSERT_EQ(all.size(), 4u);
  const auto& sam = all[3];
  EXPECT_FALSE(sam.identifier.empty());
  EXPECT_EQ(sam.lastName, "Lee");
  EXPECT_EQ(sam.email, "sam@lee.test");
  EXPECT_EQ(sam.phone, "+44 20 7946 0000");
  EXPECT_EQ(sam.company, std::nullopt);
  EXPECT_EQ(sam.address, "1 Main St, Canada");
  EXPECT_EQ(all[2].company, "Acme");
  EXPECT_EQ(all[2].address, std::nullopt);
  EXPECT_EQ(all[0].email, "someone@example.test");
  EXPECT_EQ(all[0].lastName, "");
  EXPECT_FALSE(service.lastError.get());

  // The name only ever is a field test's value: quotes and wildcards match nothing else.
  const struct {
    std::string name;
    std::vector<std::string> found;
  } searches[] = {
      {"Sam", {"Sam"}}, {"lee", {"Sam"}}, {"Al", {"Alice"}}, {"*", {}},
      {"%", {}},        {"\"", {}},       {"S*", {}},        {"\") (exists \"email\") (\"", {}},
  };
  for (const auto& search : searches)
    EXPECT_EQ(givenNames(service.fetchContacts(search.name)), search.found) << search.name;

  // Checked right after the call without any waiting, so the callback has to run before
  // requestAccess returns.
  bool granted = false;
  service.requestAccess([&](bool answer) { granted = answer; });
  EXPECT_TRUE(granted);
  EXPECT_TRUE(service.hasAccess.get());
}

TEST(DesktopStoresUnreachable, NoAddressBooksListsNothingAndKeepsTheLastError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // granted starts as true, so the child fails unless the callback delivers false. The earlier
  // error is printed after the fetch, which shows that an unreachable store neither clears nor
  // replaces it.
  EXPECT_EXIT(
      {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orv-no-bus", 1);
        ::unsetenv("DISPLAY");
        ContactsService service(std::make_shared<EdsContactsSource>(2s));
        service.lastError.set(std::string("an earlier failure"));
        const bool empty = service.fetchContacts("").empty();
        bool granted = true;
        service.requestAccess([&](bool answer) { granted = answer; });
        std::fprintf(stderr, "last error: %s\n", service.lastError.get().value_or("-").c_str());
        std::exit(empty && !granted && !service.hasAccess.get() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "last error: an earlier failure");
}
