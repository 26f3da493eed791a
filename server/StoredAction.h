#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// A follow-up action of a note. `fields` is the JSON object of the item's descriptive members
// (title, detail, owner...), kept as the extractor produced them.
struct StoredAction {
  int64_t id = 0;
  int64_t noteId = 0;
  std::string noteTitle;
  std::string fields;
  std::optional<std::string> doneAt;
  std::optional<std::string> dismissedAt;
  std::string createdAt;
};

} // namespace orv
