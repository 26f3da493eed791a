#pragma once

#include "app/onboarding/mockups/AppScreenState.h"

#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The typed text's lines as the notes card lists them: split at every line feed, empty pieces
// dropped (so a trailing line feed adds nothing), a line of spaces kept.
std::vector<std::string> actionLines(std::string_view typed);

// One checklist row of the notes card: a line of the typed text and whether the caret follows
// it (only the last row, while dictating and the caret is on).
struct MeetActionItem {
  std::string text;
  bool caret = false;
  bool operator==(const MeetActionItem&) const = default;

  // What follows the text in the same run: the caret "|" or a single space.
  std::string_view tail() const { return caret ? "|" : " "; }

  // The rows for a state; dictating with nothing typed gives one empty row for the caret.
  static std::vector<MeetActionItem> rows(const AppScreenState& state);
};

} // namespace orv
