#pragma once

#include "app/meetings/MeetingRepoResolving.h"

#include <set>
#include <string>
#include <string_view>

namespace orv {

class MeetingAgentJobClient;

// Scores the launcher's catalogue of local repositories against a card's project guess and its
// topic: an exact name or alias match is 1.0, otherwise 0.8 times the word overlap, plus 0.1 for
// an "/apps/" or else "/web/" folder when the topic speaks of apps or sites; 0.25 or more is
// kept. Each call fetches the catalogue anew ("repos.catalogue", no roots, 30 s).
class MeetingRepoResolver final : public MeetingRepoResolving {
public:
  static constexpr double catalogueTimeoutSeconds = 30;
  static constexpr double lowestScore = 0.25;
  static constexpr size_t mostCandidates = 3;

  explicit MeetingRepoResolver(MeetingAgentJobClient& client);

  void resolve(std::optional<std::string> projectGuess, MeetingTopic topic,
               Candidates done) override;
  void fetchRepoCatalogue(std::vector<std::string> roots, double timeoutSeconds,
                          Candidates done) override;

  // The scoring and ordering of `resolve` on a catalogue already at hand.
  static std::vector<MeetingRepoCandidate> rank(const std::optional<std::string>& projectGuess,
                                                const MeetingTopic& topic,
                                                const std::vector<MeetingRepoCandidate>& catalogue);
  // Lower-cased, with white space, line breaks and hyphens removed.
  static std::string squashedName(std::string_view text);
  // The words of a name, split at case changes and at anything that is not a letter or digit.
  static std::set<std::string> projectTokens(std::string_view text);

private:
  MeetingAgentJobClient& client_;
};

} // namespace orv
