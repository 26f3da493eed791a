#pragma once

#include "base/StrictJson.h"

#include <string>

namespace orv {

// A user's own output format: the prompt describes the structure the re-formatted text follows.
// `id` is a UUID in its canonical text; `createdAt` is seconds since 2001-01-01 00:00:00 UTC,
// as stored. Every key is required; keys not listed here are dropped.
struct NoteTemplate {
  std::string id;
  std::string name;
  std::string prompt;
  std::string category;
  double createdAt = 0;

  static constexpr std::string_view jsonTypeName = "NoteTemplate";
  static NoteTemplate decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const NoteTemplate&) const = default;
};

} // namespace orv
