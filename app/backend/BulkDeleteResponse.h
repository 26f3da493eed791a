/*
 * Declares the bulk delete reply as a plain value that compares member by member; the count's
 * default of 0 applies only to a value built without decode().
 */
#pragma once

#include "base/StrictJson.h"

#include <cstdint>
#include <string>

namespace orv {

// The reply of deleting several notes.
struct BulkDeleteResponse {
  std::string message;
  int64_t deletedCount = 0;

  static constexpr std::string_view jsonTypeName = "BulkDeleteResponse";
  static BulkDeleteResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const BulkDeleteResponse&) const = default;
};

} // namespace orv
