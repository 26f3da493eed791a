/*
 * Cuts the state's typed text into non-empty lines and wraps them as rows, with the caret on at
 * most one of them.
 */
#include "app/onboarding/mockups/meet/MeetActionItem.h"

namespace orv {

std::vector<std::string> actionLines(std::string_view typed) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= typed.size()) {
    size_t end = typed.find('\n', start);
    if (end == std::string_view::npos)
      end = typed.size();
    if (end > start)
      lines.emplace_back(typed.substr(start, end - start));
    // On the last piece end equals typed.size(), so start moves past it and the loop ends.
    start = end + 1;
  }
  return lines;
}

std::vector<MeetActionItem> MeetActionItem::rows(const AppScreenState& state) {
  std::vector<MeetActionItem> rows;
  const std::vector<std::string> lines = actionLines(state.typed);
  for (size_t i = 0; i < lines.size(); ++i)
    rows.push_back({lines[i], i + 1 == lines.size() && state.isDictating && state.caretVisible});
  // Text made only of line feeds also lands here, so the caret still has a row.
  if (state.isDictating && lines.empty())
    rows.push_back({"", state.caretVisible});
  return rows;
}

} // namespace orv
