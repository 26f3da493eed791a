#pragma once

#include <optional>
#include <string>

namespace orv {

// The web host a browser window's title names, for when the tab's address cannot be read:
// "Inbox (3) - Gmail - Google Chrome" gives Gmail's host. The title is cut at en and em dashes,
// vertical bars, middle dots and " - "; browser names and tab indicators ("audio playing") are
// dropped, and of the last four pieces left the last one that is a known service's name, whole,
// gives its host. Nothing for an absent or empty title or one naming no known service.
std::optional<std::string> hostFromWindowTitle(const std::optional<std::string>& title);

} // namespace orv
