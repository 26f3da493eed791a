#pragma once

#include "base/StrictJson.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// One approved coding job, as a client asks the launcher to start it. The job runner keeps it
// beside the job in its journal, in this same JSON form.
struct MeetingAgentJobRequest {
  std::string jobID;
  std::string sessionID;
  std::string cardID;
  std::string repoPath;
  std::optional<std::string> baseCommit; // missing or null: start from HEAD
  std::string task;
  std::vector<std::string> approvedQuestions;
  std::vector<std::string> evidence; // quoted meeting excerpts, handed over as data
  std::string contentHash;

  static constexpr std::string_view jsonTypeName = "MeetingAgentJobRequest";
  static MeetingAgentJobRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingAgentJobRequest&) const = default;
};

} // namespace orv
