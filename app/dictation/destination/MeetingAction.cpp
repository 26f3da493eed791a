#include "app/dictation/destination/MeetingAction.h"

namespace orv {

std::string MeetingAction::iconName(App app) {
  return app == App::unknown ? "" : rawValue(app);
}

std::string MeetingAction::rawValue(App app) {
  switch (app) {
  case App::gmail:
    return "gmail";
  case App::outlook:
    return "outlook";
  case App::whatsapp:
    return "whatsapp";
  case App::sms:
    return "sms";
  case App::slack:
    return "slack";
  case App::reminders:
    return "reminders";
  case App::orvindle:
    return "orvindle";
  case App::appleNotes:
    return "appleNotes";
  case App::calendar:
    return "calendar";
  case App::files:
    return "files";
  case App::unknown:
    return "unknown";
  }
  return "unknown";
}

bool MeetingAction::hasIcon(App app) {
  return !iconName(app).empty();
}

std::string MeetingAction::actionTitle(App app) {
  switch (app) {
  case App::gmail:
    return "Draft in Gmail";
  case App::outlook:
    return "Draft in Outlook";
  case App::whatsapp:
    return "Open WhatsApp";
  case App::slack:
    return "Open Slack";
  case App::calendar:
    return "Add to Calendar";
  case App::files:
    return "Open Finder";
  case App::sms:
    return "Open Messages";
  case App::reminders:
    return "Add reminder";
  case App::unknown:
    return "Copy";
  case App::orvindle:
    return "Open Orvindle";
  case App::appleNotes:
    return "Open Notes";
  }
  return "Copy";
}

std::string MeetingAction::displayName(App app) {
  switch (app) {
  case App::gmail:
    return "Gmail";
  case App::outlook:
    return "Outlook";
  case App::whatsapp:
    return "WhatsApp";
  case App::slack:
    return "Slack";
  case App::calendar:
    return "Calendar";
  case App::files:
    return "Files";
  case App::sms:
    return "Messages";
  case App::reminders:
    return "Reminders";
  case App::unknown:
    return "No app";
  case App::orvindle:
    return "Orvindle";
  case App::appleNotes:
    return "Notes";
  }
  return "No app";
}

} // namespace orv
