#pragma once

#include <optional>

namespace orv {

// The prompt on the verification card: the account's deadline (seconds since 1970; none when
// it has none or it does not read as a date) and whether it had passed when the prompt was
// made.
struct PillPrompt {
  std::optional<double> deadline;
  bool deadlinePassed = false;
  bool operator==(const PillPrompt&) const = default;
};

} // namespace orv
