/*
 * Prompts a signed-in user whose address is explicitly marked unverified. An unknown verification
 * state prompts nothing, even when forced. A reached deadline lifts the once-per-launch limit, as
 * force does.
 */
#include "app/shell/PillPromptController.h"

#include "app/shell/AppState.h"
#include "app/shell/EmailVerificationState.h"

namespace orv {

PillPromptController& PillPromptController::shared() {
  static PillPromptController controller;
  return controller;
}

PillPromptController::PillPromptController(Clock& clock) : clock_(clock) {}

void PillPromptController::promptVerifyEmailIfNeeded(bool force) {
  if (!appState || !appState->user())
    return;
  const auto& user = *appState->user();
  if (!user.emailVerified || *user.emailVerified)
    return;
  std::optional<double> deadline;
  if (user.emailVerificationDeadline)
    deadline = parseInternetDateTime(*user.emailVerificationDeadline);
  double now = std::chrono::duration<double>(clock_.wallNow().time_since_epoch()).count();
  // Equality counts: with a deadline of 1000, a clock at 1000 has reached it.
  bool reached = deadline && now >= *deadline;
  if (!force && !reached && prompted_)
    return;
  prompted_ = true;
  ++count_;
  if (show)
    show(Prompt{deadline, reached});
}

} // namespace orv
