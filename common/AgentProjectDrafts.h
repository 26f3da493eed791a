#pragma once

#include "base/StrictJson.h"
#include "common/AgentProjectDraft.h"

#include <string>
#include <vector>

namespace orv {

// The result of a project preparation: a summary, the drafted projects in the order produced
// and explicit warnings. Every key is required when decoding; limits and uniqueness are the
// preparation's to enforce before it replies.
struct AgentProjectDrafts {
  std::string summary;
  std::vector<AgentProjectDraft> projects;
  std::vector<std::string> warnings;

  static constexpr std::string_view jsonTypeName = "AgentProjectDrafts";
  static AgentProjectDrafts decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const AgentProjectDrafts&) const = default;
};

} // namespace orv
