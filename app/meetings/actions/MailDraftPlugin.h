#pragma once

#include "base/Outcome.h"

#include <functional>
#include <string>

namespace orv {

// What a mail integration offers the follow-up runner: a draft in the user's mailbox.
class MailDraftPlugin {
public:
  struct Saved {
    bool success = false;
    std::string text; // "Draft saved in Gmail", or why it was not saved
  };
  using Done = std::function<void(Outcome<Saved>)>;

  virtual ~MailDraftPlugin() = default;
  // `done` runs once, on the main thread. A failure is normally an IntegrationError.
  virtual void createDraft(const std::string& to, const std::string& subject,
                           const std::string& body, Done done) = 0;
};

} // namespace orv
