#pragma once

#include "base/StrictJson.h"
#include "base/TimeZoneName.h"

#include <optional>
#include <string>

namespace orv {

// The body of the note create call (POST "/api/notes").
struct CreateNoteRequest {
  std::string transcript;
  std::optional<std::string> title;
  std::optional<std::string> enhancedText;
  std::optional<std::string> category;
  std::optional<std::string> workflowType; // a PocketType raw value
  std::optional<double> durationSeconds;
  std::optional<std::string> platform; // this application sends "linux"
  // The current IANA zone, read when the value is made.
  std::optional<std::string> timezone = TimeZoneName::current();

  static constexpr std::string_view jsonTypeName = "CreateNoteRequest";
  static CreateNoteRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const CreateNoteRequest&) const = default;
};

} // namespace orv
