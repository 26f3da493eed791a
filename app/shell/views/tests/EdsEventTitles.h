#pragma once

#include <string>
#include <vector>

namespace orv::testing {

// The titles of every event in the enabled calendars of the session's Evolution Data Server,
// read through EDS's own client; empty when it cannot be reached.
std::vector<std::string> edsEventTitles();

} // namespace orv::testing
