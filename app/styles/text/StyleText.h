#pragma once

#include <string>
#include <string_view>
#include <vector>

// Small text operations shared by the person style code: the trimming sets, canonical forms for
// comparing texts, and word pieces.
namespace orv::StyleText {

// Unicode punctuation (general categories P*).
bool isPunctuation(char32_t c);
// White space without line breaks.
bool isBlank(char32_t c);

// Trimmed of white space without line breaks.
std::string_view trimBlanks(std::string_view text);
// Trimmed of white space and line breaks.
std::string_view trimWhitespace(std::string_view text);
// Trimmed of white space, line breaks and the characters of `extra`.
std::string_view trimWhitespaceAnd(std::string_view text, std::u32string_view extra);
// Trimmed of punctuation.
std::string_view trimPunctuation(std::string_view text);
// Trimmed of punctuation and white space (without line breaks) together.
std::string_view trimPunctuationAndBlanks(std::string_view text);

std::string lowered(std::string_view text);
// Normal form C: canonically equivalent texts give the same bytes, and byte order is the order
// of their scalar values.
std::string canonical(std::string_view text);
bool same(std::string_view a, std::string_view b);

// The pieces between single spaces, empty pieces dropped.
std::vector<std::string_view> spaceWords(std::string_view text);
// The pieces between runs of white space and line breaks.
std::vector<std::string_view> whitespaceWords(std::string_view text);

// The pieces between line feeds, empty ones kept.
std::vector<std::string> splitLines(std::string_view text);
std::string joinLines(const std::vector<std::string>& lines);
bool listContains(const std::vector<std::string>& list, std::string_view word);

// Every occurrence of `from` replaced by `to`.
std::string replacing(std::string_view text, std::string_view from, std::string_view to);
// Non-overlapping occurrences of `needle`.
size_t occurrences(std::string_view text, std::string_view needle);

} // namespace orv::StyleText
