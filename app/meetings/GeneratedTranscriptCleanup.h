#pragma once

#include "app/meetings/GeneratedTranscriptAction.h"
#include "app/meetings/GeneratedTranscriptFix.h"
#include "app/meetings/GeneratedTranscriptName.h"

#include <string>
#include <vector>

namespace orv {

// What the model fills in for one slice of a finished meeting's transcript.
struct GeneratedTranscriptCleanup {
  std::vector<GeneratedTranscriptFix> fixes;
  std::vector<GeneratedTranscriptName> names;
  std::string overview;
  std::vector<std::string> keyPoints;
  std::vector<std::string> decisions;
  std::vector<GeneratedTranscriptAction> actions;

  static nlohmann::ordered_json schema();

  static constexpr std::string_view jsonTypeName = "GeneratedTranscriptCleanup";
  static GeneratedTranscriptCleanup decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
};

} // namespace orv
