/*
 * Formats a whole text by adding or removing characters and returns the new string. An action with
 * a marker wraps the text; bullets and numbering work line by line, splitting with trimmedLines
 * and rebuilding with joined, so they also drop blanks at the ends of lines.
 */
#include "app/notes/recording/RecordingTextFormat.h"

#include "base/IcuRegex.h"
#include "base/TextTrim.h"

#include <vector>

namespace orv {
namespace {

// The text cut at every line feed, each line without blanks at its ends.
std::vector<std::string> trimmedLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (true) {
    size_t to = text.find('\n', from);
    std::string_view line(text.data() + from, (to == std::string::npos ? text.size() : to) - from);
    lines.emplace_back(TextTrim::blanks(line));
    // The piece after the last line feed is added too, even if empty: "a\n" gives "a" and "", and
    // joined restores the line feed.
    if (to == std::string::npos)
      break;
    from = to + 1;
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i)
    out += (i ? "\n" : "") + lines[i];
  return out;
}

const IcuRegex& numberPrefix() {
  // The blank after the dot is required, so "3.5 kg" does not count as numbered.
  static const IcuRegex regex = IcuRegex::compile("^\\d+\\.\\s");
  return regex;
}

} // namespace

std::string RecordingTextFormat::wrapText(const std::string& text, const std::string& marker) {
  return marker + text + marker;
}

std::string RecordingTextFormat::toggleBullets(const std::string& text) {
  auto lines = trimmedLines(text);
  for (auto& line : lines) {
    if (line.empty())
      continue;
    if (line.starts_with("\u2022 "))
      line.erase(0, std::string("\u2022 ").size()); // the bullet is three bytes
    else if (line.starts_with("- "))
      line.erase(0, 2);
    else
      line = "\u2022 " + line;
  }
  return joined(lines);
}

std::string RecordingTextFormat::toggleNumbering(const std::string& text) {
  auto lines = trimmedLines(text);
  // Stays true when all lines are empty; there is then nothing to remove and no number is added.
  bool allNumbered = true;
  for (const auto& line : lines)
    if (!line.empty() && !numberPrefix().matchesIn(line))
      allNumbered = false;
  if (allNumbered) {
    for (auto& line : lines)
      if (!line.empty())
        line = numberPrefix().replaceFirst(line, "");
    return joined(lines);
  }
  // The lines "a", "", "b" become "1. a", "", "2. b".
  int counter = 1;
  for (auto& line : lines)
    if (!line.empty())
      line = std::to_string(counter++) + ". " + line;
  return joined(lines);
}

std::string RecordingTextFormat::apply(FormatAction action, const std::string& text) {
  if (auto marker = formatMarker(action))
    return wrapText(text, *marker);
  return action == FormatAction::bullets ? toggleBullets(text) : toggleNumbering(text);
}

} // namespace orv
