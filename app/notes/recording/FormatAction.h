#pragma once

#include <optional>
#include <string>

namespace orv {

// The finished editor's formatting buttons, in toolbar order.
enum class FormatAction { bold, italic, underline, strikethrough, bullets, numbered };

// The marker a wrapping action puts on both ends of the text; none for the line actions.
inline std::optional<std::string> formatMarker(FormatAction action) {
  switch (action) {
  case FormatAction::bold:
    return "**";
  case FormatAction::italic:
    return "*";
  case FormatAction::underline:
    return "__";
  case FormatAction::strikethrough:
    return "~~";
  case FormatAction::bullets:
  case FormatAction::numbered:
    return std::nullopt;
  }
  return std::nullopt;
}

} // namespace orv
