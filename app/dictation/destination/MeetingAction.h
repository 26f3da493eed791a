#pragma once

#include <string>

namespace orv {

// A follow-up action of a meeting or a take. So far only its identity (what the take panel
// compares to pick the open action) and its targets; the rest comes with the follow-up work.
struct MeetingAction {
  std::string id;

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

  bool operator==(const MeetingAction&) const = default;
};

} // namespace orv
