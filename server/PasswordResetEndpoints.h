#pragma once

#include "server/AccountService.h"
#include "server/BackendApi.h"

namespace orv {

// "/api/auth/reset-password": the page a mailed reset link opens (GET, the token in the
// query) and the form it posts (the token in the body, so it stays out of logs and history).
class PasswordResetEndpoints {
public:
  static void install(BackendApi& api, AccountService& accounts);
};

} // namespace orv
