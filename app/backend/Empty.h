#pragma once

#include "base/StrictJson.h"

namespace orv {

// A reply whose body is not read: any well-formed JSON decodes (null included); it encodes as {}.
struct Empty {
  bool operator==(const Empty&) const = default;
};

template <> struct JsonCoding<Empty> {
  static constexpr std::string_view typeName = "Empty";
  static Empty decode(const JsonReader&) { return {}; }
  static nlohmann::json encode(const Empty&, const std::string&) {
    return nlohmann::json::object();
  }
};

} // namespace orv
