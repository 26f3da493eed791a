#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The desktop's calendars that take new events, one by one, as the calendar service of
// detected events uses them. Saves are immediate.
class EventCalendars {
public:
  struct Calendar {
    std::string identifier; // the store's own, stable identifier
    std::string title;
    bool operator==(const Calendar&) const = default;
  };
  // A wall-clock time without a zone: it stays at the same clock time wherever it is read.
  struct FloatingTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const FloatingTime&) const = default;
  };
  struct NewEvent {
    std::string title;
    FloatingTime start, end;
    std::string location; // none when empty
    std::string description;
    // One display alarm this long before the start.
    std::chrono::seconds alarmBefore{0};
  };
  struct Saved {
    std::optional<std::string> identifier; // the new event's; none when not saved
    std::string error;                     // the store's text when not saved
  };

  virtual ~EventCalendars() = default;
  // Why the calendars cannot be read now; none when they can.
  virtual std::optional<std::string> calendarsUnreachable() = 0;
  // The enabled calendars that are not read-only, in no particular order.
  virtual std::vector<Calendar> writableCalendars() = 0;
  // The store's default calendar for new events, when it has one.
  virtual std::optional<Calendar> defaultCalendar() = 0;
  // Into the calendar with this identifier, or the store's default calendar when none is given.
  virtual Saved createEvent(const NewEvent& event, const std::optional<std::string>& calendar) = 0;
};

} // namespace orv
