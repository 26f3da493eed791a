#pragma once

#include "base/StrictJson.h"

#include <string>
#include <vector>

namespace orv {

// The body of PUT "/api/user/dictionary": the custom words, the product name first.
struct DictionaryRequest {
  std::vector<std::string> words;

  static constexpr std::string_view jsonTypeName = "DictionaryRequest";
  static DictionaryRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const DictionaryRequest&) const = default;
};

} // namespace orv
