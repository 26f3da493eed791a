#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace orv {

class SettingsStore;

// The kind of output a take or a note is. Its raw value travels as "pocket_type",
// "workflow_type" and "primary_pocket"; rawValue(), fromRawValue<PocketType>() (exact,
// case-sensitive) and allCases<PocketType>() come from RawEnum.h.
enum class PocketType { email, text, list, note, social, meeting, custom };

template <> struct EnumCases<PocketType> {
  static constexpr std::string_view typeName = "PocketType";
  static constexpr std::array cases{
      std::pair{PocketType::email, std::string_view("email")},
      std::pair{PocketType::text, std::string_view("text")},
      std::pair{PocketType::list, std::string_view("list")},
      std::pair{PocketType::note, std::string_view("note")},
      std::pair{PocketType::social, std::string_view("social")},
      std::pair{PocketType::meeting, std::string_view("meeting")},
      std::pair{PocketType::custom, std::string_view("custom")},
  };
};

// A kind's identity is its raw value.
inline std::string_view id(PocketType kind) {
  return rawValue(kind);
}

// "Email", "Text", ...; the custom kind reads "customWorkflowName" from the store on every
// call (as stored, even empty), "My Workflow" when nothing is stored.
std::string displayName(PocketType kind, const SettingsStore& settings);
std::string displayName(PocketType kind); // the standard settings store

} // namespace orv
