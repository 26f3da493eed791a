#pragma once

#include "app/backend/Note.h"
#include "base/StrictJson.h"

#include <string>

namespace orv {

// The reply of the note create and update calls.
struct NoteResponse {
  std::string message;
  Note note;

  static constexpr std::string_view jsonTypeName = "NoteResponse";
  static NoteResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const NoteResponse&) const = default;
};

} // namespace orv
