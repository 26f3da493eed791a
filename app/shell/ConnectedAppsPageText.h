#pragma once

#include "app/design/AppColor.h"
#include "app/integrations/IntegrationCategory.h"
#include "app/integrations/IntegrationConnectionState.h"

#include <map>
#include <optional>
#include <string>

namespace orv {

class IntegrationPlugin;

// The connected-apps page's texts, kept apart from its widgets.

struct ConnectionStatusText {
  std::string text;
  const DynamicColor* color = nullptr;
};

// The status line of a plugin row: only "Connected" is in the accent colour. A connected
// calendar while the Calendar switch of the Plugins page is off (`inUse` false) is not used,
// and the line says so.
// One that this installation cannot connect (`setUp` false, no sign-in client) says so.
ConnectionStatusText connectionStatusText(IntegrationConnectionState state, bool inUse = true,
                                          bool setUp = true);

// The status of a plugin this installation has no sign-in for.
inline constexpr const char* notSetUpText = "Not set up in this installation";

// The line of a connected calendar that is not used.
inline constexpr const char* calendarSwitchedOffText = "Connected, but Calendar is off in Plugins";

// The row's second line: the calendar and mail plugins' own sentence, else the plugin's
// description.
std::string integrationRowDescription(const IntegrationPlugin& plugin);

// The settings section a row's "Manage" opens; none (no button) for the other categories.
std::optional<std::string> manageSection(IntegrationCategory category);

// Plugin id to the name of the application's picture of that service, made once.
const std::map<std::string, std::string>& serviceIconAssets();

} // namespace orv
