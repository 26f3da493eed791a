#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::TranscriptStitcher {

// A word of a transcript: as written (with the whitespace before it and any punctuation glued
// after it) and in comparison form (never empty).
struct Token {
  std::string raw;
  std::string norm;
  bool operator==(const Token&) const = default;
};

// Where the seam of two token lists is: prev keeps [0, prevEnd), next continues at nextEnd.
struct Overlap {
  int prevEnd = 0;
  int nextEnd = 0;
  int length = 0;
  bool operator==(const Overlap&) const = default;
};

// "zero" .. "twelve" to their digits.
const std::map<std::string, std::string>& numberWords();

std::vector<Token> tokens(std::string_view text);
// Only letters, decimal digits and the plain apostrophe are kept.
std::string normalize(std::string_view text);
// Equal, or (both at least four characters long) one letter apart.
bool wordsMatch(std::string_view a, std::string_view b);
// The longest run of matching words ending near prev's end and starting near next's start
// (at least three words); none otherwise.
std::optional<Overlap> overlap(const std::vector<Token>& prev, const std::vector<Token>& next);
std::string join(const std::vector<Token>& tokens);

} // namespace orv::TranscriptStitcher
