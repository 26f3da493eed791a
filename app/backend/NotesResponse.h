#pragma once

#include "app/backend/Note.h"
#include "base/StrictJson.h"

#include <string>
#include <vector>

namespace orv {

// The reply of the notes list call (GET "/api/notes"); one bad note fails the whole reply.
struct NotesResponse {
  std::vector<Note> notes;

  static constexpr std::string_view jsonTypeName = "NotesResponse";
  static NotesResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const NotesResponse&) const = default;
};

} // namespace orv
