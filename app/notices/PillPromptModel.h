#pragma once

#include "app/notices/PillPrompt.h"
#include "base/Signal.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// What the verification card shows. Whoever changes a field calls `changed.notify()`.
struct PillPromptModel {
  static constexpr int codeLength = 6;

  std::optional<PillPrompt> prompt;
  std::vector<std::string> digits = std::vector<std::string>(codeLength);
  std::optional<int> focusedIndex = 0;
  bool isWorking = false;   // a verification runs
  bool isResending = false; // a resend runs
  std::string errorMessage;
  std::string successMessage;
  bool hangsFromNotch = false;
  // Where the code is when the backend sends no mail; empty while it mails codes or has not
  // said (an older backend): the card then speaks of the mailed code. Kept across showings.
  std::string codePlace;
  Signal<> changed;

  // Empty boxes, the first focused, no messages, nothing running; prompt, placement and the
  // code's place stay.
  void reset();
  std::string code() const;
  bool hasFullCode() const { return code().size() == codeLength; }
};

} // namespace orv
