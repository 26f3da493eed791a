/*
 * Starts the log-in inside a deadline race, where the reply and the timer compete to settle one
 * outcome.
 */
#include "app/account/LoginRace.h"

#include "base/DeadlineRace.h"
#include "platform/http/TransportError.h"

namespace orv {

void LoginRace::run(AuthService& authService, Executor& timer, const std::string& email,
                    const std::string& password, std::function<void(Outcome<AuthResponse>)> done) {
  withDeadline<AuthResponse>(
      timer, seconds(timeLimitSeconds),
      [&authService, email, password](const std::shared_ptr<DeadlineRace<AuthResponse>>& race,
                                      Cancellable) {
        // The race is captured by shared pointer, so it outlives this starter until the reply
        // arrives.
        Cancellable request = authService.login(
            email, password, [race](Outcome<AuthResponse> o) { race->settle(o); });
        // Registers the cancellation, so a passed limit also stops the request.
        race->enlist([request] { request.cancel(); });
      },
      std::move(done),
      [] {
        return std::make_exception_ptr(TransportError{TransportError::Code::timedOut, {}});
      });
}

} // namespace orv
