#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace orv {

// The dictation key and its chords as a compositor's own bindings report them, one binding
// each, since a binding's release carries no modifier state.
//   dictation  the key alone: a hold and a double press come from its presses and releases
//   style      the take in the style of the application in front (Super with the key on X11)
//   review     a hands-free take ended with its text held for review (Alt with the key)
//   meeting    the key with M: a meeting starts or stops
//   undo       the undo chord (Ctrl+Alt+Z): puts back what was said after a rewrite
enum class KeyChord { dictation, style, review, meeting, undo };

inline constexpr std::array<KeyChord, 5> allKeyChords{
    KeyChord::dictation, KeyChord::style, KeyChord::review, KeyChord::meeting, KeyChord::undo};

// The chord's name on the command line: "dictation", "style", ...
constexpr std::string_view keyChordName(KeyChord chord) {
  switch (chord) {
  case KeyChord::dictation:
    return "dictation";
  case KeyChord::style:
    return "style";
  case KeyChord::review:
    return "review";
  case KeyChord::meeting:
    return "meeting";
  case KeyChord::undo:
    return "undo";
  }
  return "dictation";
}

constexpr std::optional<KeyChord> keyChordNamed(std::string_view name) {
  for (KeyChord chord : allKeyChords)
    if (keyChordName(chord) == name)
      return chord;
  return std::nullopt;
}

} // namespace orv
