#pragma once

#include "base/StrictJson.h"
#include "base/TimeZoneName.h"

#include <string>

namespace orv {

// The body of the actions extraction call (POST "/api/notes/<id>/actions/extract").
struct ExtractActionsRequest {
  std::string timezone =
      TimeZoneName::current(); // the current IANA zone, read when the value is made

  static constexpr std::string_view jsonTypeName = "ExtractActionsRequest";
  static ExtractActionsRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const ExtractActionsRequest&) const = default;
};

} // namespace orv
