#pragma once

#include "base/Outcome.h"
#include "common/MeetingRepoCandidate.h"
#include "common/MeetingTopic.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// Finds which of the user's local repositories a spoken coding task is about.
class MeetingRepoResolving {
public:
  using Candidates = std::function<void(Outcome<std::vector<MeetingRepoCandidate>>)>;
  virtual ~MeetingRepoResolving() = default;
  // At most three candidates, best first.
  virtual void resolve(std::optional<std::string> projectGuess, MeetingTopic topic,
                       Candidates done) = 0;
  virtual void fetchRepoCatalogue(std::vector<std::string> roots, double timeoutSeconds,
                                  Candidates done) = 0;
};

} // namespace orv
