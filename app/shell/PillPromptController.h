#pragma once

#include "base/Clock.h"

#include <functional>
#include <optional>

namespace orv {

class AppState;

// Decides when the e-mail verification prompt under the notch shows: for a signed-in user whose
// address is not verified, once per launch, or whenever forced or past the deadline.
class PillPromptController {
public:
  struct Prompt {
    std::optional<double> deadline; // seconds since 1970
    bool deadlineReached = false;
  };

  static PillPromptController& shared();
  explicit PillPromptController(Clock& clock = Clock::system());

  // Not owned; the application state clears it when it goes away.
  AppState* appState = nullptr;
  // Shows the prompt (the notch prompt view sets this); brought forward when already shown.
  std::function<void(const Prompt&)> show;

  // Main thread only.
  void promptVerifyEmailIfNeeded(bool force);
  bool hasPromptedThisLaunch() const { return prompted_; }
  int promptCount() const { return count_; }

private:
  Clock& clock_;
  bool prompted_ = false;
  int count_ = 0;
};

} // namespace orv
