#pragma once

#include "base/StrictJson.h"

#include <optional>
#include <string>

namespace orv {

// How to start an agent tool. An empty executable path means the tool is looked for; the
// bookmark is opaque here and only stored and passed through; an empty model is the tool's own
// default; the argument template is a JSON array of strings (custom tools only).
struct AgentCLIConfiguration {
  std::string executablePath;
  std::optional<std::string> executableBookmark; // bytes
  std::string model;
  std::string argumentsJSON = "[\"{prompt}\"]";

  // JSON: "executableBookmark" is Base64 and left out when absent; null reads as absent. The
  // other three keys are required strings; unknown keys are ignored. Decoded values take no
  // defaults.
  static constexpr std::string_view jsonTypeName = "AgentCLIConfiguration";
  static AgentCLIConfiguration decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const AgentCLIConfiguration&) const = default;
};

} // namespace orv
