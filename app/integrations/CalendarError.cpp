/*
 * Maps each error kind to its text; the strings are static, so the pointer from what() outlives
 * the exception.
 */
#include "app/integrations/CalendarError.h"

namespace orv {

const std::string& CalendarError::errorDescription() const {
  static const std::string noAccessText =
      "Calendar access not granted. Please enable it in Settings > Plugins.";
  static const std::string invalidDateText = "Could not parse the event date and time.";
  return kind == Kind::noAccess ? noAccessText : invalidDateText;
}

} // namespace orv
