#pragma once

#include "base/Outcome.h"
#include "common/MeetingCalendarContext.h"

#include <functional>
#include <optional>

namespace orv {

// The source of the calendar event a live meeting belongs to.
class MeetingCalendarContextProviding {
public:
  using Completion = std::function<void(Outcome<std::optional<MeetingCalendarContext>>)>;
  virtual ~MeetingCalendarContextProviding() = default;
  virtual void currentContext(Completion done) = 0;
};

} // namespace orv
