#pragma once

#include "app/notes/recording/FormatAction.h"

#include <string>

namespace orv {

// The finished editor keeps plain text: formatting is markers and line prefixes in the text.
struct RecordingTextFormat {
  // The whole text between two markers, whatever is selected.
  static std::string wrapText(const std::string& text, const std::string& marker);
  // Each line toggled by itself: "• " or "- " taken off, or "• " put on; empty lines stay.
  static std::string toggleBullets(const std::string& text);
  // Numbers are taken off when every non-empty line starts with "digits. " and put on (again)
  // otherwise; empty lines stay and are not counted.
  static std::string toggleNumbering(const std::string& text);
  static std::string apply(FormatAction action, const std::string& text);
};

} // namespace orv
