/*
 * Reads the candidate file under size limits and decodes it as one list. Every failure ends in an
 * empty list, so callers can't tell a missing file from a damaged one.
 */
#include "app/dictation/corrections/CorrectionCandidateStore.h"

#include "base/AtomicFile.h"
#include "base/LocalFile.h"
#include "base/Paths.h"
#include "base/StrictJson.h"

namespace orv {

CorrectionCandidateStore::CorrectionCandidateStore(std::optional<std::filesystem::path> location)
    : url(location ? std::move(*location) : defaultURL()) {}

std::filesystem::path CorrectionCandidateStore::defaultURL() {
  return Paths::dataHome() / "OrvindleMac" / "correction_candidates.json";
}

std::vector<CorrectionCandidate> CorrectionCandidateStore::candidates() const {
  LocalFile::Limits limits;
  // The shifts give 4 MiB for the file and 64 times 1,048,576 for the tree cost.
  limits.maxBytes = 4u << 20;
  limits.maxTreeCost = 64u << 20;
  auto bytes = LocalFile::readOrSetAside(url, limits, "CorrectionCandidates").bytes;
  if (!bytes)
    return {};
  auto decoded = decodeJson<std::vector<CorrectionCandidate>>(*bytes);
  return decoded ? std::move(*decoded.value) : std::vector<CorrectionCandidate>{};
}

} // namespace orv
