#include "app/dictation/destination/DictationFocusTracker.h"

#include "app/dictation/destination/SourceContextStyle.h"

#include <algorithm>

namespace orv {

std::vector<PocketType>
DictationFocusTracker::styleChoices(std::optional<PocketType> first,
                                    const std::vector<NoteSourceContext>& visited, size_t limit) {
  std::vector<PocketType> list;
  appendStyleChoice(first, list, limit);
  for (auto it = visited.rbegin(); it != visited.rend(); ++it)
    appendStyleChoice(suggestedPocket(*it), list, limit);
  for (PocketType kind : defaultPocketOrder())
    appendStyleChoice(kind, list, limit);
  return list;
}

void DictationFocusTracker::appendStyleChoice(std::optional<PocketType> kind,
                                              std::vector<PocketType>& list, size_t limit) {
  if (!kind || *kind == PocketType::custom || list.size() >= limit)
    return;
  if (std::find(list.begin(), list.end(), *kind) != list.end())
    return;
  list.push_back(*kind);
}

} // namespace orv
