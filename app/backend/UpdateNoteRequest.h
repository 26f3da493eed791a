#pragma once

#include "base/StrictJson.h"
#include "base/TimeZoneName.h"

#include <optional>
#include <string>

namespace orv {

// The body of the note update call (PUT "/api/notes/<id>"): only the fields set are sent.
struct UpdateNoteRequest {
  std::optional<std::string> title;
  std::optional<std::string> transcript;
  std::optional<std::string> enhancedText;
  std::optional<std::string> category;
  // The current IANA zone, read when the value is made.
  std::optional<std::string> timezone = TimeZoneName::current();

  static constexpr std::string_view jsonTypeName = "UpdateNoteRequest";
  static UpdateNoteRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const UpdateNoteRequest&) const = default;
};

} // namespace orv
