#pragma once

#include "base/StrictJson.h"

#include <string>

namespace orv {

// The reply of deleting one note.
struct DeleteNoteResponse {
  std::string message;

  static constexpr std::string_view jsonTypeName = "DeleteNoteResponse";
  static DeleteNoteResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const DeleteNoteResponse&) const = default;
};

} // namespace orv
