#pragma once

#include "base/StrictJson.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// The body of the bulk delete call: the note ids in the caller's order, duplicates kept.
struct BulkDeleteRequest {
  std::vector<int64_t> note_ids;

  static constexpr std::string_view jsonTypeName = "BulkDeleteRequest";
  static BulkDeleteRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const BulkDeleteRequest&) const = default;
};

} // namespace orv
