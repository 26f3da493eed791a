#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace orv {

// The tokenizer of a loaded model.
class WhisperTokenizer {
public:
  virtual ~WhisperTokenizer() = default;
  // Token numbers of `text`, in order; empty when it cannot be encoded.
  virtual std::vector<int32_t> encode(std::string_view text) const = 0;
  // Every token number from this one up is a special token (end of text, languages, tasks,
  // timestamps); ordinary text tokens lie below it.
  virtual int32_t firstSpecialToken() const = 0;
};

} // namespace orv
