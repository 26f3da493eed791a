#pragma once

#include "server/AccountService.h"
#include "server/BackendApi.h"
#include "server/OAuthProviderClient.h"

namespace orv {

// Google sign-in ("/api/auth/google") and the integrations' code exchange and token refresh
// ("/api/integrations/{google,microsoft}/{token,refresh}"). A provider this server has no
// client for answers that it is not configured.
class OAuthEndpoints {
public:
  // `google` and `microsoft` may be null (not configured); they outlive the API.
  static void install(BackendApi& api, AccountService& accounts, OAuthProviderClient* google,
                      OAuthProviderClient* microsoft);
};

} // namespace orv
