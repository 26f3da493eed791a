#pragma once

#include "base/StrictJson.h"

#include <string>
#include <vector>

namespace orv {

// One project's prompt, drafted by the project preparation for a coding agent. Identified by
// `id`. Every key is required when decoding; unknown keys are ignored.
struct AgentProjectDraft {
  std::string id;
  std::string title;
  std::string prompt;
  std::vector<std::string> contextSources;
  std::vector<std::string> missingContext;

  static constexpr std::string_view jsonTypeName = "AgentProjectDraft";
  static AgentProjectDraft decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const AgentProjectDraft&) const = default;
};

} // namespace orv
