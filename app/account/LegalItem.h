#pragma once

#include <string>

namespace orv {

// One paragraph of a legal document's section.
struct LegalItem {
  enum class Kind {
    text,   // an ordinary paragraph
    strong, // an emphasised paragraph
    note,   // a muted remark
    accent, // a paragraph in the accent colour
    bullet, // one point of a bulleted list
  };
  Kind kind = Kind::text;
  std::string text;

  static LegalItem plain(std::string t) { return {Kind::text, std::move(t)}; }
  static LegalItem strong(std::string t) { return {Kind::strong, std::move(t)}; }
  static LegalItem note(std::string t) { return {Kind::note, std::move(t)}; }
  static LegalItem accent(std::string t) { return {Kind::accent, std::move(t)}; }
  static LegalItem bullet(std::string t) { return {Kind::bullet, std::move(t)}; }
  bool operator==(const LegalItem&) const = default;
};

} // namespace orv
