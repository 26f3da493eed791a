#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The plain text of a document held in memory, as UTF-8, paragraphs on lines of their own.
// Nothing when the bytes are not such a document or it holds no text. Nothing is fetched from
// the network and no external entity is loaded.
class DocumentText {
public:
  static std::optional<std::string> pdf(std::string_view bytes);
  static std::optional<std::string> docx(std::string_view bytes); // word/document.xml
  static std::optional<std::string> odt(std::string_view bytes);  // content.xml
  static std::optional<std::string> html(std::string_view bytes);
  static std::optional<std::string> rtf(std::string_view bytes);

  // Why PDF, Word, OpenDocument and HTML documents (and zip archives) cannot be read at all:
  // their readers' module could not be opened. None when they can be read.
  static std::optional<std::string> unavailable();
};

} // namespace orv
