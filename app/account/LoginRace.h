#pragma once

#include "app/account/AuthService.h"
#include "app/backend/AuthResponse.h"
#include "base/Executor.h"
#include "base/Outcome.h"

#include <functional>
#include <string>

namespace orv {

// The e-mail log-in against a time limit, as every sign-in form runs it: the first of the
// reply, its error and the limit decides, and the loser is cancelled. Missing the limit fails
// with the transport's time-out. `done` runs once, on whichever thread decided.
class LoginRace {
public:
  static constexpr double timeLimitSeconds = 15;

  static void run(AuthService& authService, Executor& timer, const std::string& email,
                  const std::string& password, std::function<void(Outcome<AuthResponse>)> done);
};

} // namespace orv
