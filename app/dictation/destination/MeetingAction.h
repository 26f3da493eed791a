#pragma once

#include <string>

namespace orv {

// A follow-up action found in a take or a meeting: what to do, where, and the words it was found
// in. Identified and compared by `id`.
struct MeetingAction {
  enum class Kind { email, message, calendar, task, file };
  enum class Priority { low, normal, high };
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
  Kind kind = Kind::task;
  bool needsFile = false;
  double confidence = 0; // 0 to 1
  Priority priority = Priority::normal;

  // The identity panels compare: the title immediately followed by the quote.
  std::string id() const { return title + quote; }
  bool operator==(const MeetingAction&) const = default;

  // "gmail", "calendar", "unknown"...: the target's name in the action's wire form.
  static std::string rawValue(App app);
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
