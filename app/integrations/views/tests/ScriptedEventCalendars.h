/*
 * Replaces real calendars in tests: a test sets the public fields, the code under test calls the
 * EventCalendars methods, and the test then reads what createEvent recorded.
 */
#pragma once

#include "platform/calendar/EventCalendars.h"

#include <set>

namespace orv::testing {

// Calendars in memory: records what is written where, refuses the titles it is told to.
class ScriptedEventCalendars final : public EventCalendars {
public:
  struct Written {
    NewEvent event;
    std::optional<std::string> calendar;
  };

  // Read by calendarsUnreachable alone; the other methods answer the same when this is false.
  bool reachable = true;
  std::vector<Calendar> calendars{{"work", "Work"}, {"personal", "Personal"}};
  std::optional<Calendar> fallback = Calendar{"personal", "Personal"};
  std::set<std::string> refusedTitles;
  std::vector<Written> written;

  std::optional<std::string> calendarsUnreachable() override {
    return reachable ? std::nullopt : std::optional<std::string>("no registry");
  }
  std::vector<Calendar> writableCalendars() override { return calendars; }
  std::optional<Calendar> defaultCalendar() override { return fallback; }
  Saved createEvent(const NewEvent& event, const std::optional<std::string>& calendar) override {
    // Checked before recording, so a refused title leaves written unchanged.
    if (refusedTitles.count(event.title))
      return {std::nullopt, "The calendar is full."};
    written.push_back({event, calendar});
    // Numbered from the size after the push: one success, one refusal and another success give
    // event-1 and event-2.
    return {"event-" + std::to_string(written.size()), ""};
  }
};

} // namespace orv::testing
