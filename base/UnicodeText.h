#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unicode/locid.h>
#include <unicode/unistr.h>

// Small ICU text helpers shared by the destination and correction code.
namespace orv::UnicodeText {

icu::UnicodeString u16(std::string_view utf8);
std::string u8(const icu::UnicodeString& text);

// A copy of the UTF-16 range [start, end) of a text (never an alias of it).
icu::UnicodeString substring(const icu::UnicodeString& text, int32_t start,
                             int32_t end = INT32_MAX);

std::string lowercased(std::string_view text); // full Unicode lower case, root locale
std::string uppercased(std::string_view text);
std::string foldCase(std::string_view text); // letter case only; accents still count
std::string foldCaseAndDiacritics(std::string_view text);

// White space and line breaks (Unicode) trimmed from both ends.
std::string trimmedWhitespaceAndNewlines(std::string_view text);
bool isWhitespaceOrNewline(UChar32 c);

// User-perceived characters (grapheme clusters).
size_t graphemeCount(std::string_view text);
std::string graphemePrefix(std::string_view text, size_t count);

} // namespace orv::UnicodeText
