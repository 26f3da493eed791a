/*
 * Keeps a published picture of the desktop's calendars and writes detected events into them. Each
 * reading of the store, at once or on a worker, ends in publish, which sets the access state and,
 * with access, the sorted calendar list. createEvent relies on that published state instead of
 * asking the store again, so a reading must have been published before it can write. It then turns
 * the event's dates into local clock times, picks a calendar and hands a draft to the store.
 */
#include "app/integrations/CalendarService.h"

#include "app/integrations/CalendarError.h"
#include "app/integrations/ExtractedCalendarEventDates.h"
#include "base/MainExecutor.h"
#include "base/SettingsStore.h"
#include "base/TextJoin.h"
#include "base/TimeZoneName.h"
#include "base/UnicodeText.h"
#include "base/WorkerPool.h"
#include "platform/calendar/DesktopCalendarStore.h"

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <stdexcept>

namespace orv {
namespace {

// The clock time of `t` in the current time zone.
EventCalendars::FloatingTime floatingTimeAt(WallTime t) {
  UErrorCode status = U_ZERO_ERROR;
  // createInstance adopts the zone, even when it fails, so it must not be deleted here.
  auto* zone = icu::TimeZone::createTimeZone(UnicodeText::u16(TimeZoneName::current()));
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone, status));
  if (U_FAILURE(status))
    throw std::runtime_error("The time zone could not be read.");
  calendar->setTime(
      static_cast<UDate>(
          std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count()),
      status);
  // ICU calls do nothing once `status` holds a failure, so the single check after the last field
  // covers setTime and every get.
  auto field = [&](UCalendarDateFields f) { return calendar->get(f, status); };
  // ICU counts months from 0, so January comes back as 0 and is stored as 1.
  EventCalendars::FloatingTime time{field(UCAL_EXTENDED_YEAR), field(UCAL_MONTH) + 1,
                                    field(UCAL_DATE),          field(UCAL_HOUR_OF_DAY),
                                    field(UCAL_MINUTE),        field(UCAL_SECOND)};
  if (U_FAILURE(status))
    throw std::runtime_error("The time zone could not be read.");
  return time;
}

// Joins the parts that exist with blank lines: notes "Bring slides" and attendees A and B give
// "Bring slides", "Attendees: A, B" and the closing line as three paragraphs. The closing line is
// added even when the rest is absent.
std::string notesOf(const ExtractedCalendarEvent& event) {
  std::vector<std::string> parts;
  if (event.notes && !event.notes->empty())
    parts.push_back(*event.notes);
  if (!event.attendees.empty())
    parts.push_back("Attendees: " + TextJoin::joined(event.attendees, ", "));
  parts.push_back("Created by Orvindle");
  return TextJoin::joined(parts, "\n\n");
}

} // namespace

CalendarService::CalendarService(std::shared_ptr<EventCalendars> store)
    : CalendarService(std::move(store), SettingsStore::standard()) {}

CalendarService::CalendarService(std::shared_ptr<EventCalendars> store, SettingsStore& settings,
                                 FirstRead firstRead)
    : eventStore(std::move(store)), settings_(settings),
      self_(std::make_shared<CalendarService*>(this)) {
  if (firstRead == FirstRead::atOnce) {
    refreshAuthorizationStatus();
    return;
  }
  // The tasks capture the store and the shared `self_` cell, not `this`, because the service may
  // be destroyed before they run. Until the result is published the state stays `notDetermined`,
  // and createEvent throws `noAccess`.
  WorkerPool::shared().post([store = eventStore, self = self_] {
    const bool reachable = !store->calendarsUnreachable();
    auto calendars = reachable ? store->writableCalendars() : std::vector<Calendar>{};
    MainExecutor::shared().post([self, reachable, calendars = std::move(calendars)]() mutable {
      if (*self)
        (*self)->publish(reachable, std::move(calendars));
    });
  });
}

CalendarService::~CalendarService() {
  *self_ = nullptr; // the main executor's thread is the only one that reads it
}

std::shared_ptr<EventCalendars> CalendarService::desktopStore() {
  return std::make_shared<DesktopCalendarStore>();
}

void CalendarService::requestAccess(const std::function<void(bool)>& done) {
  // The refresh publishes before it returns, so the state read below is the fresh one.
  refreshAuthorizationStatus();
  if (done)
    done(authorizationStatus.get() == CalendarAuthorizationStatus::fullAccess);
}

void CalendarService::refreshAuthorizationStatus() {
  const bool reachable = !eventStore->calendarsUnreachable();
  // The calendars are asked for only when the store can be reached; publish ignores the empty list
  // passed otherwise.
  publish(reachable, reachable ? eventStore->writableCalendars() : std::vector<Calendar>{});
}

void CalendarService::loadCalendars() {
  publish(true, eventStore->writableCalendars());
}

void CalendarService::publish(bool reachable, std::vector<Calendar> calendars) {
  authorizationStatus.set(reachable ? CalendarAuthorizationStatus::fullAccess
                                    : CalendarAuthorizationStatus::denied);
  if (!reachable)
    return; // the list stays as it was
  // Stable, so calendars with equal titles keep the store's order.
  std::stable_sort(calendars.begin(), calendars.end(),
                   [](const Calendar& a, const Calendar& b) { return a.title < b.title; });
  availableCalendars.set(std::move(calendars));
}

std::optional<CalendarService::Calendar> CalendarService::defaultCalendar() {
  // The stored identifier is looked up in the last published list. One that names a calendar no
  // longer there, or not writable, falls through to the store's default.
  if (const auto preferred = settings_.string(preferredCalendarKey)) {
    const auto& calendars = availableCalendars.get();
    auto found = std::find_if(calendars.begin(), calendars.end(),
                              [&](const Calendar& c) { return c.identifier == *preferred; });
    if (found != calendars.end())
      return *found;
  }
  return eventStore->defaultCalendar();
}

std::string CalendarService::createEvent(const ExtractedCalendarEvent& event,
                                         const std::optional<Calendar>& calendar) {
  // Access is checked before the dates, so without access even an event with an unreadable date
  // reports `noAccess`.
  if (authorizationStatus.get() != CalendarAuthorizationStatus::fullAccess)
    throw CalendarError::noAccess();
  const auto start = ExtractedCalendarEventDates::startDate(event);
  if (!start)
    throw CalendarError::invalidDate();
  // An event without a usable end lasts one hour: a start at 14:00 gives an end at 15:00.
  const WallTime end =
      ExtractedCalendarEventDates::endDate(event).value_or(*start + std::chrono::seconds(3600));

  EventCalendars::NewEvent draft;
  draft.title = event.title;
  draft.start = floatingTimeAt(*start);
  draft.end = floatingTimeAt(end);
  draft.location = event.location.value_or("");
  draft.description = notesOf(event);
  draft.alarmBefore = std::chrono::minutes(15);

  // Without any calendar the store is left to its own default, and to its own error.
  std::optional<std::string> target;
  // A calendar passed by the caller wins over the preferred one and the store's default.
  if (auto chosen = calendar ? calendar : defaultCalendar())
    target = chosen->identifier;
  auto saved = eventStore->createEvent(draft, target);
  // A missing identifier is how the store reports failure; its text travels on in the exception.
  if (!saved.identifier)
    throw std::runtime_error(saved.error);
  return *saved.identifier;
}

} // namespace orv
