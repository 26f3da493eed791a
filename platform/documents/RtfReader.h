#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// A small reader of Rich Text Format: the document's text as UTF-8, without its fonts, colours,
// pictures, fields' instructions and other destinations. Paragraph and line marks become line
// feeds; "\'hh" bytes are Windows-1252; "\uN" characters replace their fallback text. Nothing
// when the bytes do not begin a document ("{\rtf").
class RtfReader {
public:
  static std::optional<std::string> plainText(std::string_view rtf);
};

} // namespace orv
