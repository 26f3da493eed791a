#pragma once

#include "base/StrictJson.h"

#include <string>
#include <vector>

namespace orv {

// The reply of GET and PUT "/api/user/dictionary".
struct DictionaryResponse {
  std::vector<std::string> words;

  static constexpr std::string_view jsonTypeName = "DictionaryResponse";
  static DictionaryResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const DictionaryResponse&) const = default;
};

} // namespace orv
