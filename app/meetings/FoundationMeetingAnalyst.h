#pragma once

#include "app/meetings/MeetingOnDeviceAnalysing.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class LocalModelClient;

// The on-device analyst over the local language model server: one chat completion per call,
// greedy, with no state carried from one call to the next. The model's errors reach the caller
// unchanged; there is no retry and no time limit of its own.
class FoundationMeetingAnalyst final : public MeetingOnDeviceAnalysing {
public:
  using Availability = std::function<void(std::optional<std::string> unavailableReason)>;

  explicit FoundationMeetingAnalyst(std::shared_ptr<LocalModelClient> model);

  // Nothing when a loopback server is set up and its probe says ready; the reason otherwise.
  void unavailableReason(Availability done);

  void digestSlice(std::string slice, std::vector<std::string> knownTopics, Cancellable cancelled,
                   Answer<MeetingOnDeviceDigest> done) override;
  void meetingTitle(std::string outline, Cancellable cancelled, Answer<std::string> done) override;

  static const std::string sliceInstructions;
  static const std::string titleInstructions;
  // The known titles as "- " lines ("none yet" without any), then the slice.
  static std::string slicePrompt(const std::string& slice,
                                 const std::vector<std::string>& knownTopics);

  const std::shared_ptr<LocalModelClient> model;
};

} // namespace orv
