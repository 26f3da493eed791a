#pragma once

#include "base/StrictJson.h"

#include <optional>
#include <string>

namespace orv {

// The body of the enhancement call (POST "/api/enhance"). The calendar extraction sends it
// without customDictionary and cleanupOnly.
struct EnhanceRequest {
  std::string text;
  std::string pocketType;                  // a PocketType raw value
  std::string industry = "everyday";       // always "everyday"
  std::optional<std::string> customPrompt; // replaces the backend's prompt (calendar extraction)
  std::optional<std::string> writingStyle; // destination instructions
  std::optional<std::string> userName;     // the "userName" setting as stored
  std::optional<std::string> customDictionary; // the custom words joined with ","
  std::optional<bool> cleanupOnly;             // true for the tidy; absent for a rewrite

  static constexpr std::string_view jsonTypeName = "EnhanceRequest";
  static EnhanceRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const EnhanceRequest&) const = default;
};

} // namespace orv
