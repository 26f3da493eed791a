#pragma once

#include "app/integrations/OAuthIntegrationPlugin.h"

#include <string>
#include <vector>

namespace orv {

// The user's Google calendar through a Google sign-in. It only connects and disconnects: it
// keeps the token pair and calls no calendar API. Main thread only.
class GoogleCalendarPlugin final : public OAuthIntegrationPlugin {
public:
  static constexpr const char* calendarAPIBase = "https://www.googleapis.com/calendar/v3";

  GoogleCalendarPlugin();
  explicit GoogleCalendarPlugin(IntegrationEnvironment environment);

  std::string id() const override { return "google_calendar"; }
  std::string displayName() const override { return "Google Calendar"; }
  std::string iconName() const override { return "g.circle.fill"; }
  IntegrationCategory category() const override { return IntegrationCategory::calendar; }
  std::string description() const override;
  std::vector<std::string> benefits() const override;
  std::vector<OutputType> supportedOutputTypes() const override {
    return {OutputType::calendarEvent};
  }
};

} // namespace orv
