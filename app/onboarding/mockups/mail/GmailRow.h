#pragma once

#include "app/onboarding/mockups/mail/GmailChip.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// One message of the mock inbox.
struct GmailRow {
  std::string from;
  std::optional<int> count; // messages in the thread, shown after the sender
  bool unread = false;
  bool starred = false;
  std::vector<GmailChip> chips;
  std::string subject;
  std::string snippet;
  std::string when;
  std::vector<std::string> files; // attachment names
};

// The twelve messages of the demo inbox, newest first: a building contractor's afternoon.
const std::vector<GmailRow>& demoInboxRows();

} // namespace orv
