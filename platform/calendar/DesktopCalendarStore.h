#pragma once

#include "platform/calendar/CalendarConnection.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace orv {

// The desktop's calendar store (Evolution Data Server) as the application uses it: the store
// of the module "calendar", opened at the first call, so that a start loads none of EDS's
// libraries. Where the module cannot be opened, every call says why (its error's text) and
// nothing is saved. Safe from any thread, as the store it opens.
class DesktopCalendarStore final : public CalendarConnection {
public:
  explicit DesktopCalendarStore(std::chrono::milliseconds bound = std::chrono::seconds(3));
  ~DesktopCalendarStore() override;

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
  // The module's store; none with `failure_` set when the module could not be opened.
  CalendarConnection* store();

  std::chrono::milliseconds bound_;
  std::once_flag opened_;
  std::unique_ptr<CalendarConnection> store_;
  std::string failure_;
};

} // namespace orv
