#pragma once

#include "app/backend/ExtractionConfidence.h"
#include "base/StrictJson.h"

#include <optional>
#include <string>

namespace orv {

// The backend's suggestion of how to format a note: an output kind or a template.
struct ExtractedFormatHint {
  enum class Kind { pocket, template_ }; // template_: raw value "template" (a C++ keyword)

  Kind kind = Kind::pocket;
  std::string value;
  std::optional<std::string> trigger; // the words that prompted the hint
  std::optional<ExtractionConfidence> confidence;

  // The raw kind, ":" and the value ("pocket:email").
  std::string id() const;

  static constexpr std::string_view jsonTypeName = "ExtractedFormatHint";
  static ExtractedFormatHint decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const ExtractedFormatHint&) const = default;
};

template <> struct EnumCases<ExtractedFormatHint::Kind> {
  static constexpr std::string_view typeName = "Kind";
  static constexpr std::array cases{
      std::pair{ExtractedFormatHint::Kind::pocket, std::string_view("pocket")},
      std::pair{ExtractedFormatHint::Kind::template_, std::string_view("template")},
  };
};

} // namespace orv
