#pragma once

#include <string>

namespace orv {

// What every mock screen draws: the text typed so far, whether dictation is live, whether the
// caret is drawn at this moment (the timeline blinks it) and whether the text was sent.
struct AppScreenState {
  std::string typed;
  bool isDictating = false;
  bool caretVisible = true;
  bool sent = false;
  bool operator==(const AppScreenState&) const = default;
};

} // namespace orv
