#include "app/shell/ConnectedAppsPageText.h"

#include "app/integrations/IntegrationPlugin.h"

namespace orv {

ConnectionStatusText connectionStatusText(IntegrationConnectionState state, bool inUse,
                                          bool setUp) {
  switch (state) {
  case IntegrationConnectionState::connected:
    if (!inUse)
      return {calendarSwitchedOffText, &AppColor::textSecondary};
    return {"Connected", &AppColor::accent};
  case IntegrationConnectionState::connecting:
    return {"Connecting...", &AppColor::textSecondary};
  case IntegrationConnectionState::error:
    return {"Error", &AppColor::textSecondary};
  case IntegrationConnectionState::disconnected:
    break;
  }
  return {setUp ? "Not Connected" : notSetUpText, &AppColor::textSecondary};
}

std::string integrationRowDescription(const IntegrationPlugin& plugin) {
  const std::string id = plugin.id();
  if (id == "apple_calendar" || id == "google_calendar" || id == "microsoft_calendar")
    return "Create calendar events from dates detected in your notes.";
  if (id == "gmail" || id == "outlook_email")
    return "Draft and send follow-up emails from saved notes.";
  return plugin.description();
}

std::optional<std::string> manageSection(IntegrationCategory category) {
  switch (category) {
  case IntegrationCategory::email:
    return "Email";
  case IntegrationCategory::calendar:
    return "Calendar";
  default:
    return std::nullopt;
  }
}

const std::map<std::string, std::string>& serviceIconAssets() {
  // A function-local static is made once, under the language's own once-only guard.
  static const std::map<std::string, std::string> assets{
      {"apple_calendar", "ServiceIconDesktopCalendar"},
      {"google_calendar", "ServiceIconGoogleCalendar"},
      {"microsoft_calendar", "ServiceIconMicrosoftCalendar"},
      {"gmail", "ServiceIconGmail"},
      {"outlook_email", "ServiceIconOutlook"},
      {"whatsapp", "ServiceIconWhatsApp"}};
  return assets;
}

} // namespace orv
