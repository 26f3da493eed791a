#include "app/dictation/destination/MeetingAction.h"

namespace orv {

std::string MeetingAction::iconName(App app) {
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
  }
  return "";
}

bool MeetingAction::hasIcon(App app) {
  return !iconName(app).empty();
}

} // namespace orv
