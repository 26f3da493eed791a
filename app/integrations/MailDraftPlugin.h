#pragma once

#include "app/integrations/DraftResult.h"
#include "base/Outcome.h"

#include <functional>
#include <string>

namespace orv {

// What a mail integration offers the follow-up runner: a draft in the user's mailbox, never
// sent.
class MailDraftPlugin {
public:
  using DraftCompletion = std::function<void(Outcome<DraftResult>)>;

  virtual ~MailDraftPlugin() = default;
  // `done` runs once, on the main executor. A failure is an IntegrationError, or the
  // TransportError of the request as it came.
  virtual void createDraft(const std::string& to, const std::string& subject,
                           const std::string& body, DraftCompletion done) = 0;
};

} // namespace orv
