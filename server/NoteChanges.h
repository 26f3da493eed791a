#pragma once

#include <optional>
#include <string>

namespace orv {

// The fields an update sets; absent ones keep their stored value.
struct NoteChanges {
  std::optional<std::string> title;
  std::optional<std::string> transcript;
  std::optional<std::string> enhancedText;
  std::optional<std::string> category;
  std::optional<std::string> timezone;
  std::string updatedAt;
};

} // namespace orv
