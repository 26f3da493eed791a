#pragma once

#include "base/Clock.h"

#include <optional>
#include <string>

namespace orv {

// The desktop's calendar and task store as the follow-up runner uses it. Saves are immediate.
class CalendarStore {
public:
  enum class Entity { event, reminder };
  enum class Access { granted, refused, undetermined };
  struct Event {
    std::string title;
    WallTime start, end;
    std::string notes;
  };

  virtual ~CalendarStore() = default;
  virtual Access access(Entity entity) = 0;
  // Asks for full access; false when refused or when asking failed.
  virtual bool requestAccess(Entity entity) = 0;
  // Into the default calendar (or task list); the error's text when not saved.
  virtual std::optional<std::string> saveEvent(const Event& event) = 0;
  // A task without a due date or an alarm.
  virtual std::optional<std::string> saveReminder(const std::string& title,
                                                  const std::string& notes) = 0;
};

} // namespace orv
