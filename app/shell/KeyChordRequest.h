#pragma once

#include "platform/hotkeys/KeyChord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// One press or release of the dictation key or a chord, handed by `orvindle --key` (run by the
// compositor's own binding) to the running instance over its instance socket, as one line:
// "key press dictation 123456789\n" (the monotonic nanoseconds when the binding ran). A
// hands-free toggle ("key hands-free dictation ...") is for desktops whose custom shortcuts
// report presses only: it starts a hands-free take, and the next one ends it.
struct KeyChordRequest {
  enum class Action { press, release, handsFree };
  Action action = Action::press;
  KeyChord chord = KeyChord::dictation;
  int64_t monotonicNs = 0;

  std::string line() const;
  // A line as line() writes it, with or without its newline; nothing for anything else.
  static std::optional<KeyChordRequest> fromLine(std::string_view line);
  // `orvindle --key press dictation` and the like: the words after "--key"; nothing when they
  // name no action and chord.
  static std::optional<KeyChordRequest> fromArguments(const std::vector<std::string>& words,
                                                      int64_t monotonicNs);
  // What the running instance answers, one line each.
  static constexpr std::string_view handedAnswer = "ok\n";
  static constexpr std::string_view x11Answer = "x11\n"; // its keys come from X11
  static constexpr std::string_view offAnswer = "off\n"; // its keys are not running
};

} // namespace orv
