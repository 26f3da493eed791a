#pragma once

#include "server/AccountService.h"
#include "server/BackendApi.h"

namespace orv {

// Sign-up, log-in, "me", e-mail verification, log-out, account deletion, password reset and
// onboarding. Google sign-in is one of the OAuth endpoints.
class AccountEndpoints {
public:
  static void install(BackendApi& api, AccountService& accounts, BackendStore& store);
};

} // namespace orv
