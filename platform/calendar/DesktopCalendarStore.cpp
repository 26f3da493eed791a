/*
 * Forwards calendar calls to a store that a separately loaded module makes, opening that module on
 * the first call and keeping the store for the object's life. Each forwarding method goes through
 * store(), where std::call_once makes concurrent first callers wait for a single opening;
 * afterwards store_ and failure_ are only read, so no further lock is needed here. Without a
 * store, methods that return an error text hand back failure_, and the others answer with a
 * refusal or an empty result.
 */
#include "platform/calendar/DesktopCalendarStore.h"

#include "base/FeatureModule.h"
#include "platform/calendar/CalendarModuleTable.h"

namespace orv {

DesktopCalendarStore::DesktopCalendarStore(std::chrono::milliseconds bound) : bound_(bound) {}

DesktopCalendarStore::~DesktopCalendarStore() = default;

CalendarConnection* DesktopCalendarStore::store() {
  // A caught FeatureModuleError still completes the call_once, so this object never retries a
  // failed opening. Another kind of exception would leave the flag unset, and the next call would
  // try again.
  std::call_once(opened_, [this] {
    try {
      const auto& module =
          FeatureModule::table<CalendarModuleTable>(calendarModuleName, calendarModuleEntry);
      store_.reset(module.newCalendarStore(bound_));
    } catch (const FeatureModuleError& error) {
      failure_ = error.userText();
    }
  });
  return store_.get();
}

CalendarStore::Access DesktopCalendarStore::access(Entity entity) {
  auto* store = this->store();
  return store ? store->access(entity) : Access::refused;
}

bool DesktopCalendarStore::requestAccess(Entity entity) {
  auto* store = this->store();
  return store && store->requestAccess(entity);
}

std::optional<std::string> DesktopCalendarStore::saveEvent(const Event& event) {
  auto* store = this->store();
  // The string turns into an engaged optional, which callers read as "not saved".
  return store ? store->saveEvent(event) : failure_;
}

std::optional<std::string> DesktopCalendarStore::saveReminder(const std::string& title,
                                                              const std::string& notes) {
  auto* store = this->store();
  return store ? store->saveReminder(title, notes) : failure_;
}

std::optional<std::string> DesktopCalendarStore::calendarsUnreachable() {
  auto* store = this->store();
  return store ? store->calendarsUnreachable() : failure_;
}

std::vector<EventCalendars::Calendar> DesktopCalendarStore::writableCalendars() {
  auto* store = this->store();
  return store ? store->writableCalendars() : std::vector<Calendar>{};
}

std::optional<EventCalendars::Calendar> DesktopCalendarStore::defaultCalendar() {
  auto* store = this->store();
  return store ? store->defaultCalendar() : std::nullopt;
}

EventCalendars::Saved
DesktopCalendarStore::createEvent(const NewEvent& event,
                                  const std::optional<std::string>& calendar) {
  auto* store = this->store();
  return store ? store->createEvent(event, calendar) : Saved{std::nullopt, failure_};
}

std::optional<std::string>
DesktopCalendarStore::unreachableReason(Entity entity,
                                        std::optional<std::chrono::milliseconds> bound) {
  auto* store = this->store();
  return store ? store->unreachableReason(entity, bound) : failure_;
}

} // namespace orv
