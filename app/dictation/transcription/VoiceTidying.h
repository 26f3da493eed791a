#pragma once

#include "app/backend/EnhanceRequest.h"
#include "app/backend/EnhancementResponse.h"
#include "app/backend/NoteSourceContext.h"
#include "base/Outcome.h"

#include <functional>
#include <optional>
#include <string>

namespace orv {

// What the transcription manager asks of the backend text service when a take is tidied: the
// tidy pass of a transcript, or one enhancement request as the caller built it. Each call
// answers `done` exactly once, on any thread; the caller moves back to its own executor.
class VoiceTidying {
public:
  using Completion = std::function<void(Outcome<EnhancementResponse>)>;
  virtual ~VoiceTidying() = default;

  // Tidies `text` for its destination (on the device within its budget, else the backend's
  // enhancement endpoint) and applies the saved personal corrections; fails with the
  // endpoint's error.
  virtual void tidy(const std::string& text, const std::optional<NoteSourceContext>& source,
                    Completion done) = 0;
  // Sends `request` to the enhancement endpoint (one retry on a transient network error);
  // fails with the network or backend error.
  virtual void postEnhance(const EnhanceRequest& request, Completion done) = 0;
};

} // namespace orv
