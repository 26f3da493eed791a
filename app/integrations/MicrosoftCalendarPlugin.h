#pragma once

#include "app/integrations/OAuthIntegrationPlugin.h"

#include <string>
#include <vector>

namespace orv {

// The user's Outlook or Microsoft 365 calendar through a Microsoft sign-in, with a client
// identifier of its own (the mail plugin's is another). It only connects and disconnects: it
// keeps the token pair and calls no calendar API. Main thread only.
class MicrosoftCalendarPlugin final : public OAuthIntegrationPlugin {
public:
  MicrosoftCalendarPlugin();
  explicit MicrosoftCalendarPlugin(IntegrationEnvironment environment);

  std::string id() const override { return "microsoft_calendar"; }
  std::string displayName() const override { return "Microsoft Calendar"; }
  std::string iconName() const override { return "m.circle.fill"; }
  IntegrationCategory category() const override { return IntegrationCategory::calendar; }
  std::string description() const override;
  std::vector<std::string> benefits() const override;
  std::vector<OutputType> supportedOutputTypes() const override {
    return {OutputType::calendarEvent};
  }

  const std::string& graphAPIBase() const { return graphAPIBase_; }

private:
  std::string graphAPIBase_;
};

} // namespace orv
