#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/backend/PocketType.h"

#include <optional>
#include <vector>

namespace orv {

// Follows the destination during a take. So far: the output kinds offered when the style must
// be asked.
class DictationFocusTracker {
public:
  // `first`, then the suggested kinds of the visited sources (last visited first), then the
  // default order; distinct, never custom, at most `limit`.
  static std::vector<PocketType> styleChoices(std::optional<PocketType> first,
                                              const std::vector<NoteSourceContext>& visited,
                                              size_t limit);
  static void appendStyleChoice(std::optional<PocketType> kind, std::vector<PocketType>& list,
                                size_t limit);
};

} // namespace orv
