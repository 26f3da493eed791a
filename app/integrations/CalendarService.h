#pragma once

#include "app/backend/ExtractedCalendarEvent.h"
#include "app/integrations/CalendarAuthorizationStatus.h"
#include "base/ObservedValue.h"
#include "platform/calendar/EventCalendars.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class SettingsStore;

// The application's one gateway to the desktop's calendars for events found in notes: the
// access state, the calendars that take new events, and writing a detected event with an
// alarm. Main thread only; the store's calls are bounded in time.
class CalendarService {
public:
  using Calendar = EventCalendars::Calendar;
  // The identifier of the calendar new events should go to; only ever read.
  static constexpr const char* preferredCalendarKey = "calendarPluginDefaultCalendar";

  // Where the first reading of the access state (and with access the calendars) happens: at
  // once, or on a worker with the result published on the main executor, for the application's
  // start, which must not wait for the desktop's calendar store to start.
  enum class FirstRead { atOnce, inBackground };

  explicit CalendarService(std::shared_ptr<EventCalendars> eventStore);
  CalendarService(std::shared_ptr<EventCalendars> eventStore, SettingsStore& settings,
                  FirstRead firstRead = FirstRead::atOnce);
  ~CalendarService();

  // The desktop's own store (Evolution Data Server) for the application.
  static std::shared_ptr<EventCalendars> desktopStore();

  const std::shared_ptr<EventCalendars> eventStore;
  ObservedValue<CalendarAuthorizationStatus> authorizationStatus{
      CalendarAuthorizationStatus::notDetermined};
  // As of the last refresh that found full access; never emptied when access goes away.
  ObservedValue<std::vector<Calendar>> availableCalendars;

  // Asks for full access; `done` gets whether it is granted. The desktop's store has no prompt,
  // so it answers at once.
  void requestAccess(const std::function<void(bool granted)>& done);
  void refreshAuthorizationStatus();
  // The writable calendars ordered by title, code point by code point.
  void loadCalendars();
  // The preferred calendar when it is among the calendars, else the store's default.
  std::optional<Calendar> defaultCalendar();
  // Writes the event and returns its identifier. Throws CalendarError, or std::runtime_error
  // with the store's own text.
  std::string createEvent(const ExtractedCalendarEvent& event,
                          const std::optional<Calendar>& calendar = std::nullopt);

private:
  void publish(bool reachable, std::vector<Calendar> calendars);

  SettingsStore& settings_;
  std::shared_ptr<CalendarService*> self_; // cleared at destruction, for the background read
};

} // namespace orv
