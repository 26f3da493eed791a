#pragma once

#include <string>

namespace orv::testing {

// Signs up "wren@example.com" on the backend at 127.0.0.1:`port` under `apiPath` and finishes
// its onboarding, as the application's own client does; the session token, or empty when the
// backend refused either step or did not answer within half a minute.
std::string onboardedSignUp(int port, const std::string& apiPath);

} // namespace orv::testing
