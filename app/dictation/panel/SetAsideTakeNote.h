#pragma once

#include <string>

namespace orv {

// A take's note the backend refused for good, kept on this computer until the user tries it
// again: what the notes list shows of it.
struct SetAsideTakeNote {
  std::string key;    // the note's own key in the outbox
  std::string title;  // the note's title, else the first words of its text
  std::string text;   // what "Copy text" copies: the enhanced text, else the transcript
  std::string reason; // the backend's answer, in the client's words

  bool operator==(const SetAsideTakeNote&) const = default;
};

} // namespace orv
