#pragma once

#include "base/Clock.h"
#include "server/BackendApi.h"
#include "server/BackendStore.h"

#include <optional>
#include <string>

namespace orv {

// The notes library: list, create, update, delete and bulk delete, each on the caller's own
// notes only. Another user's note answers exactly like a missing one.
class NotesEndpoints {
public:
  static void install(BackendApi& api, BackendStore& store, const Clock& clock);

  // A note id path segment: a positive decimal integer, nothing else.
  static std::optional<int64_t> parseId(const std::string& segment);
  // The title of a note created without one: the start of its first line of text.
  static std::string titleFor(const std::string& text);
};

} // namespace orv
