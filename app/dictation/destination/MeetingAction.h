#pragma once

#include <string>

namespace orv {

// A follow-up action found in a take or a meeting, as far as the panels show it: its target
// application and the texts they print. The extraction and running of actions come with the
// meeting follow-up work.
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
    calendar,
    files,
    unknown
  };

  std::string title;
  App app = App::unknown;
  std::string detail;
  std::string who;
  std::string whenHint;
  std::string quote; // the words the action was found in

  // The identity panels compare: the title immediately followed by the quote.
  std::string id() const { return title + quote; }
  bool operator==(const MeetingAction&) const = default;

  // The name of the image that stands for a target (the application's own resources).
  static std::string iconName(App app);
  // Whether an icon for the target can be shown. Every target ships an image of its own, so
  // this holds for all of them until installed-application icons are looked up; "unknown" has
  // none.
  static bool hasIcon(App app);
  // The button label of a target: "Draft in Gmail", "Add to Calendar", "Copy"...
  static std::string actionTitle(App app);
  // The short name of a target: "Gmail", "Calendar", "No app"...
  static std::string displayName(App app);
};

} // namespace orv
