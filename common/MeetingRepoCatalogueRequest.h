#pragma once

#include "base/StrictJson.h"

#include <string>
#include <vector>

namespace orv {

// The payload of the agent launcher's "repos.catalogue" call: folders to search.
struct MeetingRepoCatalogueRequest {
  std::vector<std::string> roots;

  static constexpr std::string_view jsonTypeName = "MeetingRepoCatalogueRequest";
  static MeetingRepoCatalogueRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingRepoCatalogueRequest&) const = default;
};

} // namespace orv
