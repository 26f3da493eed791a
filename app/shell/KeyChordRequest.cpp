/*
 * Turns a key action, a chord and a time into one text line and back, and builds the same request
 * from command-line words. Both parsers look words up through the name functions that line()
 * writes with, so what line() produces reads back as an equal request if its time is not negative.
 * Input that does not fit gives nullopt, with no partly filled request.
 */
#include "app/shell/KeyChordRequest.h"

#include <charconv>

namespace orv {
namespace {

constexpr std::string_view actionName(KeyChordRequest::Action action) {
  switch (action) {
  case KeyChordRequest::Action::press:
    return "press";
  case KeyChordRequest::Action::release:
    return "release";
  case KeyChordRequest::Action::handsFree:
    return "hands-free";
  }
  return "press";
}

// Compares against actionName(), so each spelling stands in one place; a new action must also join
// this list or it will not parse.
std::optional<KeyChordRequest::Action> actionNamed(std::string_view name) {
  for (auto action : {KeyChordRequest::Action::press, KeyChordRequest::Action::release,
                      KeyChordRequest::Action::handsFree})
    if (actionName(action) == name)
      return action;
  return std::nullopt;
}

// Two spaces in a row yield an empty word, which upsets the caller's word count. The views point
// into the line and must not outlive it.
std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    const size_t end = std::min(line.find(' ', at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

} // namespace

std::string KeyChordRequest::line() const {
  return "key " + std::string(actionName(action)) + " " + std::string(keyChordName(chord)) + " " +
         std::to_string(monotonicNs) + "\n";
}

std::optional<KeyChordRequest> KeyChordRequest::fromLine(std::string_view line) {
  if (line.ends_with('\n'))
    line.remove_suffix(1);
  const auto words = wordsOf(line);
  if (words.size() != 4 || words[0] != "key")
    return std::nullopt;
  auto action = actionNamed(words[1]);
  auto chord = keyChordNamed(words[2]);
  int64_t ns = 0;
  const auto [end, error] = std::from_chars(words[3].data(), words[3].data() + words[3].size(), ns);
  // The number must fill its whole word: "12x" stops early at the x, and a value too large for
  // int64_t sets the error.
  if (!action || !chord || error != std::errc() || end != words[3].data() + words[3].size() ||
      ns < 0)
    return std::nullopt;
  return KeyChordRequest{*action, *chord, ns};
}

std::optional<KeyChordRequest> KeyChordRequest::fromArguments(const std::vector<std::string>& words,
                                                              int64_t monotonicNs) {
  // "hands-free" alone is the dictation key's.
  if (words.size() == 1 && words[0] == actionName(Action::handsFree))
    return KeyChordRequest{Action::handsFree, KeyChord::dictation, monotonicNs};
  if (words.size() != 2)
    return std::nullopt;
  auto action = actionNamed(words[0]);
  auto chord = keyChordNamed(words[1]);
  if (!action || !chord || (*action == Action::handsFree && *chord != KeyChord::dictation))
    return std::nullopt;
  return KeyChordRequest{*action, *chord, monotonicNs};
}

} // namespace orv
