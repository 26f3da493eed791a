#pragma once

#include "base/StrictJson.h"

#include <string>

namespace orv {

// The payload of the launcher's "job.status" and "job.cancel" calls.
struct MeetingJobIDRequest {
  std::string jobID;

  static constexpr std::string_view jsonTypeName = "MeetingJobIDRequest";
  static MeetingJobIDRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingJobIDRequest&) const = default;
};

} // namespace orv
