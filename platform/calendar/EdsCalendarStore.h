#pragma once

#include "platform/calendar/CalendarConnection.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace orv {

// The desktop's calendar store, Evolution Data Server: an event goes into the default calendar,
// a reminder into the default task list as a task, each saved at once. EDS asks no permission:
// access is granted while the registry answers and the default source connects, and refused
// otherwise (asking changes nothing). Every call is bounded by the time given at creation.
// It also lists the enabled calendars that are not read-only (a calendar's identifier is its
// source's UID) and writes events into any of them. Safe from any thread.
class EdsCalendarStore final : public CalendarConnection {
public:
  explicit EdsCalendarStore(std::chrono::milliseconds bound = std::chrono::seconds(3));
  ~EdsCalendarStore() override;

  Access access(Entity entity) override;
  bool requestAccess(Entity entity) override;
  std::optional<std::string> saveEvent(const Event& event) override;
  std::optional<std::string> saveReminder(const std::string& title,
                                          const std::string& notes) override;

  std::optional<std::string> calendarsUnreachable() override;
  std::vector<Calendar> writableCalendars() override;
  std::optional<Calendar> defaultCalendar() override;
  Saved createEvent(const NewEvent& event, const std::optional<std::string>& calendar) override;

  using CalendarConnection::unreachableReason;
  std::optional<std::string>
  unreachableReason(Entity entity, std::optional<std::chrono::milliseconds> bound) override;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace orv
