#pragma once

#include "app/dictation/corrections/CorrectionCandidate.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace orv {

// Names the correction candidate file ("OrvindleMac/correction_candidates.json" in the XDG data
// folder by default) and reads it. Nothing here writes it or creates its folder.
struct CorrectionCandidateStore {
  std::filesystem::path url;

  explicit CorrectionCandidateStore(std::optional<std::filesystem::path> location = std::nullopt);
  static std::filesystem::path defaultURL();

  // The candidates in file order; a missing or unreadable file, or any record that does not
  // decode, gives none at all.
  std::vector<CorrectionCandidate> candidates() const;
};

} // namespace orv
