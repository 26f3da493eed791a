#pragma once

#include <string>

namespace orv {

// The follow-up targets of meeting and take actions. Only the targets are here so far; the
// action record itself comes with the meeting follow-up work.
struct MeetingAction {
  enum class App {
    gmail,
    outlook,
    whatsapp,
    sms,
    slack,
    reminders,
    orvindle,
    appleNotes,
    calendar
  };

  // The name of the image that stands for a target (the application's own resources).
  static std::string iconName(App app);
  // Whether an icon for the target can be shown. Every target ships an image of its own, so
  // this holds for all of them until installed-application icons are looked up.
  static bool hasIcon(App app);
};

} // namespace orv
