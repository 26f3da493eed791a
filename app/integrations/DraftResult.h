#pragma once

#include <optional>
#include <string>

namespace orv {

// What a mail integration reports for a draft written into the user's mailbox.
struct DraftResult {
  bool success = false;
  std::string message;                // "Draft saved in Gmail"
  std::optional<std::string> draftId; // the provider's id of the draft, when it gave one
  bool operator==(const DraftResult&) const = default;
};

} // namespace orv
