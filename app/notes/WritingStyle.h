#pragma once

#include "app/backend/OutputType.h"
#include "app/notes/EditDelta.h"
#include "app/notes/StyleFingerprint.h"
#include "base/StrictJson.h"

#include <string>
#include <vector>

namespace orv {

// A way of writing: its samples, measured traits, recorded edits and the output types it
// applies to. `id` is a UUID in its canonical text. Stored with keys equal to the field names.
struct WritingStyle {
  std::string id;
  std::string name;
  std::vector<std::string> samples;
  StyleFingerprint fingerprint;
  std::vector<EditDelta> editHistory;
  std::vector<OutputType> appliesTo;
  bool isDefault = false;

  static constexpr std::string_view jsonTypeName = "WritingStyle";
  static WritingStyle decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const WritingStyle&) const = default;
};

} // namespace orv
