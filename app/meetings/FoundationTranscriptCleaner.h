#pragma once

#include "app/meetings/MeetingTranscriptCleaning.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class LocalModelClient;

// The meeting clean-up's cleaner over the local language model server: every call is one chat
// completion of its own (no conversation carried over), greedy, with a cap on the answer.
// Failures, cancellation included, reach the caller unchanged.
class FoundationTranscriptCleaner final : public MeetingTranscriptCleaning {
public:
  using Made = std::function<void(std::shared_ptr<MeetingTranscriptCleaning>)>;

  explicit FoundationTranscriptCleaner(std::shared_ptr<LocalModelClient> model);

  // A cleaner when a loopback model server is set up and its probe says ready; else nothing.
  static void makeIfAvailable(std::shared_ptr<LocalModelClient> model, Made done);

  void analyse(std::string slice, std::vector<std::string> inviteNames, Cancellable cancelled,
               Answer<MeetingChunkAnalysis> done) override;
  void joinSummaries(std::vector<std::string> overviews, Cancellable cancelled,
                     Answer<std::string> done) override;

  static const std::string cleanupInstructions;
  static const std::string joinInstructions;
  // The invite names line when there are any, then "Transcript:\n" and the slice.
  static std::string analysisPrompt(const std::string& slice,
                                    const std::vector<std::string>& inviteNames);

  const std::shared_ptr<LocalModelClient> model;
};

} // namespace orv
