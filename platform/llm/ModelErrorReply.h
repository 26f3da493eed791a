#pragma once

#include "base/StrictJson.h"

#include <optional>
#include <string>

namespace orv {

// An error reply of an OpenAI-compatible server: {"error": {"type": ..., "code": ...}}. llama.cpp
// sends a number as "code", OpenAI's own servers a word; only words are kept.
struct ModelErrorReply {
  std::optional<std::string> type;
  std::optional<std::string> code;

  // The server says the request is larger than the model's context.
  bool exceedsContext() const;

  static constexpr std::string_view jsonTypeName = "ModelErrorReply";
  static ModelErrorReply decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
};

} // namespace orv
