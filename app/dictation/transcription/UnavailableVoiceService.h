#pragma once

#include "app/dictation/transcription/VoiceTidying.h"

#include <stdexcept>

namespace orv {

// The text service of a build that has none: every call fails at once, so a take keeps its raw
// transcript.
class UnavailableVoiceService final : public VoiceTidying {
public:
  struct Unavailable : std::runtime_error {
    Unavailable() : std::runtime_error("The text service is not available in this build.") {}
  };

  void tidy(const std::string&, const std::optional<NoteSourceContext>&, Completion done) override {
    done(Outcome<EnhancementResponse>::failure(Unavailable{}));
  }
  void postEnhance(const EnhanceRequest&, Completion done) override {
    done(Outcome<EnhancementResponse>::failure(Unavailable{}));
  }
};

} // namespace orv
