/*
 * Resets the card's fields and joins its digit boxes into one code; callers signal the change
 * themselves.
 */
#include "app/notices/PillPromptModel.h"

namespace orv {

void PillPromptModel::reset() {
  digits.assign(codeLength, std::string());
  focusedIndex = 0;
  errorMessage.clear();
  successMessage.clear();
  isWorking = false;
  isResending = false;
}

// Empty boxes add nothing, so a shorter result means unfinished input.
std::string PillPromptModel::code() const {
  std::string joined;
  for (const auto& d : digits)
    joined += d;
  return joined;
}

} // namespace orv
