#pragma once

#include "app/backend/EnhancementResponse.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Readers of what a language model answers, each through the strict JSON layer: whatever the
// answer holds, a reader gives a whole record or nothing.
class ModelAnswers {
public:
  // The first choice's message text of an OpenAI-style chat completion body.
  static std::optional<std::string> chatContent(std::string_view body);
  // A tidied text; nothing when the answer is not the record or its text is blank.
  static std::optional<EnhancementResponse> enhancement(std::string_view answer);
  // The descriptive members of each well-formed action of {"actions": [...]} as JSON texts.
  static std::vector<std::string> actionFields(std::string_view answer, int64_t noteId);
};

} // namespace orv
