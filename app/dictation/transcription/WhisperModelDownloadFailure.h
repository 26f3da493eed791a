#pragma once

#include "app/dictation/transcription/WhisperModelFailure.h"

#include <string>

namespace orv {

// How a preparation of the model failed, as the Dictation page tells it: the kind, why (one
// sentence for the user, "" when there is nothing to add) and, when a model file was found in
// the model folder and refused by its check, what the check found.
struct WhisperModelDownloadFailure {
  WhisperModelFailure kind = WhisperModelFailure::download;
  std::string reason;
  std::string refused;

  WhisperModelDownloadFailure(WhisperModelFailure kind, std::string reason = {},
                              std::string refused = {})
      : kind(kind), reason(std::move(reason)), refused(std::move(refused)) {}
  bool operator==(const WhisperModelDownloadFailure&) const = default;
  bool operator==(WhisperModelFailure other) const { return kind == other; }
};

} // namespace orv
