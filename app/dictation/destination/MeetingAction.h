#pragma once

#include "base/StrictJson.h"

#include <string>
#include <vector>

namespace orv {

// A follow-up action found in a take or a meeting: what to do, where, and the words it was found
// in. Identified by `id`. Its JSON form has the ten field names as keys; decoding is lenient for
// the three enumerations (see decode).
struct MeetingAction {
  enum class Kind { email, message, calendar, task, file };
  enum class Priority { high, normal, low }; // in sort order
  enum class App {
    gmail,
    outlook,
    whatsapp,
    slack,
    calendar,
    files,
    sms,
    reminders,
    unknown,
    orvindle,
    appleNotes
  };

  std::string title;
  App app = App::unknown;
  std::string detail;
  std::string who;
  std::string whenHint;
  std::string quote; // the words the action was found in
  Kind kind = Kind::task;
  bool needsFile = false;
  double confidence = 0; // as the extractor gave it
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
  // The installed applications that serve a target, tried in order; empty for gmail and
  // unknown. Built once per process.
  static const std::vector<std::string>& bundleIdentifiers(App app);
  // The bundled artwork of a target ("ServiceIconGmail", "ServiceIconSlack"), else "".
  static std::string assetImageName(App app);
  // The symbol drawn when no icon is found ("envelope.fill", "calendar"...).
  static std::string fallbackSymbolName(App app);

  // The same actions, high first, then normal, then low; equal priorities keep their order.
  static std::vector<MeetingAction> sortedByPriority(std::vector<MeetingAction> actions);

  static constexpr std::string_view jsonTypeName = "MeetingAction";
  // Every key but "priority" is required with its JSON type. An unknown "kind" gives task, an
  // unknown "app" unknown (both exact, case-sensitive); "priority" is lower-cased and anything
  // but high or low, absent or null gives normal.
  static MeetingAction decode(const JsonReader& object);
  // Always writes all ten keys.
  void encode(JsonWriter& object) const;
};

template <> struct EnumCases<MeetingAction::Kind> {
  static constexpr std::string_view typeName = "Kind";
  static constexpr std::array cases{
      std::pair{MeetingAction::Kind::email, std::string_view("email")},
      std::pair{MeetingAction::Kind::message, std::string_view("message")},
      std::pair{MeetingAction::Kind::calendar, std::string_view("calendar")},
      std::pair{MeetingAction::Kind::task, std::string_view("task")},
      std::pair{MeetingAction::Kind::file, std::string_view("file")},
  };
};

template <> struct EnumCases<MeetingAction::Priority> {
  static constexpr std::string_view typeName = "Priority";
  static constexpr std::array cases{
      std::pair{MeetingAction::Priority::high, std::string_view("high")},
      std::pair{MeetingAction::Priority::normal, std::string_view("normal")},
      std::pair{MeetingAction::Priority::low, std::string_view("low")},
  };
};

template <> struct EnumCases<MeetingAction::App> {
  static constexpr std::string_view typeName = "App";
  static constexpr std::array cases{
      std::pair{MeetingAction::App::gmail, std::string_view("gmail")},
      std::pair{MeetingAction::App::outlook, std::string_view("outlook")},
      std::pair{MeetingAction::App::whatsapp, std::string_view("whatsapp")},
      std::pair{MeetingAction::App::slack, std::string_view("slack")},
      std::pair{MeetingAction::App::calendar, std::string_view("calendar")},
      std::pair{MeetingAction::App::files, std::string_view("files")},
      std::pair{MeetingAction::App::sms, std::string_view("sms")},
      std::pair{MeetingAction::App::reminders, std::string_view("reminders")},
      std::pair{MeetingAction::App::unknown, std::string_view("unknown")},
      std::pair{MeetingAction::App::orvindle, std::string_view("orvindle")},
      std::pair{MeetingAction::App::appleNotes, std::string_view("appleNotes")},
  };
};

} // namespace orv
