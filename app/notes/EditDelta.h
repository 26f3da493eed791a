#pragma once

#include "app/backend/OutputType.h"
#include "base/StrictJson.h"

#include <string>

namespace orv {

// One recorded edit of text in a writing style. `id` is a UUID in its canonical text;
// `timestamp` is seconds since 2001-01-01 00:00:00 UTC, as stored.
struct EditDelta {
  std::string id;
  std::string originalText;
  std::string editedText;
  OutputType outputType = OutputType::email;
  double timestamp = 0;

  static constexpr std::string_view jsonTypeName = "EditDelta";
  static EditDelta decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const EditDelta&) const = default;
};

// A stored UUID text in its canonical form; fails the record when it is no UUID.
std::string requiredUUID(const JsonReader& r, std::string_view key);

} // namespace orv
