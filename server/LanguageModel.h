#pragma once

#include <optional>
#include <string>

namespace orv {

// A language model the server may use for work that needs one. Without one, endpoints answer
// with the text unchanged or with no operations, never with made-up content.
class LanguageModel {
public:
  virtual ~LanguageModel() = default;
  // The model's answer to `instructions` (system) and `input` (user); with `wantJson` the
  // answer is asked for as one JSON object. Nothing when the model cannot be reached or fails.
  virtual std::optional<std::string> complete(const std::string& instructions,
                                              const std::string& input, bool wantJson) = 0;
};

} // namespace orv
