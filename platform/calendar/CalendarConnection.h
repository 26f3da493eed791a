#pragma once

#include "platform/calendar/CalendarStore.h"
#include "platform/calendar/EventCalendars.h"

#include <chrono>
#include <optional>
#include <string>

namespace orv {

// The desktop's calendar and task store whole: both views of it, and why it cannot be used.
class CalendarConnection : public CalendarStore, public EventCalendars {
public:
  // Why the entity's default source cannot be used now (it connects first, within `bound` or
  // the store's own); none when it can.
  virtual std::optional<std::string>
  unreachableReason(Entity entity, std::optional<std::chrono::milliseconds> bound) = 0;
  std::optional<std::string> unreachableReason(Entity entity) {
    return unreachableReason(entity, std::nullopt);
  }
};

} // namespace orv
