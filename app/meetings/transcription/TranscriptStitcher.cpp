/*
 * Splits transcripts into comparable words and finds where the end of one repeats at the start of
 * the next. Text goes through tokens(), which keeps each word as written beside a lowercased form
 * without punctuation; overlap() compares only those forms, with wordsMatch() allowing one
 * differing letter; join() puts the written forms back together. The indices overlap() returns
 * refer to the full token lists it was given.
 */
#include "app/meetings/transcription/TranscriptStitcher.h"

#include "base/Graphemes.h"
#include "base/UnicodeText.h"

#include <algorithm>
#include <unicode/uchar.h>

namespace orv::TranscriptStitcher {

namespace {

bool stitcherIsWhitespace(std::string_view character) {
  icu::UnicodeString u = UnicodeText::u16(character);
  for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1))
    if (!UnicodeText::isWhitespaceOrNewline(u.char32At(i)))
      return false;
  return !u.isEmpty();
}

// Pieces of a word, each closed by a hyphen (which stays at its end).
std::vector<std::string> stitcherHyphenPieces(std::string_view word) {
  std::vector<std::string> pieces;
  std::string current;
  for (char c : word) {
    current += c;
    if (c == '-') {
      pieces.push_back(current);
      current.clear();
    }
  }
  if (!current.empty())
    pieces.push_back(current);
  return pieces;
}

// Empties both strings. The whitespace in pending goes to the first piece that has a comparison
// form: "twenty-five" after a space gives " twenty-" and "five", and the second gets the norm 5.
void stitcherAddWord(std::string& word, std::string& pending, std::vector<Token>& out) {
  for (const std::string& piece : stitcherHyphenPieces(word)) {
    std::string key = normalize(UnicodeText::lowercased(piece));
    auto number = numberWords().find(key);
    std::string norm = number != numberWords().end() ? number->second : key;
    if (!norm.empty()) {
      out.push_back({pending + piece, norm});
      pending.clear();
    } else if (!out.empty() && pending.empty()) {
      // Bare punctuation joins the token before it only if no whitespace separates them; a dash
      // standing alone is dropped.
      out.back().raw += piece;
    }
  }
  word.clear();
  pending.clear();
}

std::vector<UChar32> stitcherScalars(std::string_view text) {
  icu::UnicodeString u = UnicodeText::u16(text);
  std::vector<UChar32> out;
  for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1))
    out.push_back(u.char32At(i));
  return out;
}

} // namespace

const std::map<std::string, std::string>& numberWords() {
  static const std::map<std::string, std::string> table = {
      {"zero", "0"}, {"one", "1"},     {"two", "2"},    {"three", "3"}, {"four", "4"},
      {"five", "5"}, {"six", "6"},     {"seven", "7"},  {"eight", "8"}, {"nine", "9"},
      {"ten", "10"}, {"eleven", "11"}, {"twelve", "12"}};
  return table;
}

std::vector<Token> tokens(std::string_view text) {
  std::vector<Token> out;
  std::string word;
  std::string pending;
  for (std::string_view character : Graphemes::split(text)) {
    if (stitcherIsWhitespace(character)) {
      if (!word.empty())
        stitcherAddWord(word, pending, out);
      // Whitespace at the end of the text stays here and reaches no token.
      pending += character;
    } else {
      word += character;
    }
  }
  if (!word.empty())
    stitcherAddWord(word, pending, out);
  return out;
}

std::string normalize(std::string_view text) {
  icu::UnicodeString u = UnicodeText::u16(text);
  icu::UnicodeString kept;
  for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1)) {
    UChar32 c = u.char32At(i);
    if (u_isalpha(c) || u_charType(c) == U_DECIMAL_DIGIT_NUMBER || c == 0x27)
      kept.append(c);
  }
  return UnicodeText::u8(kept);
}

bool wordsMatch(std::string_view a, std::string_view b) {
  if (a == b)
    return true;
  std::vector<UChar32> A = stitcherScalars(a);
  std::vector<UChar32> B = stitcherScalars(b);
  // Short words must be equal, since a single letter already separates "it" from "is".
  if (A.size() < 4 || B.size() < 4)
    return false;
  long diff = static_cast<long>(A.size()) - static_cast<long>(B.size());
  if (diff > 1 || diff < -1)
    return false;
  size_t i = 0, j = 0;
  int edits = 0;
  while (i < A.size() && j < B.size()) {
    if (A[i] == B[j]) {
      ++i;
      ++j;
      continue;
    }
    if (edits > 0)
      return false;
    ++edits;
    if (B.size() < A.size()) {
      if (i + 1 >= A.size()) {
        ++i;
        break;
      }
      if (A[i + 1] != B[j])
        return false;
      i += 2;
      ++j;
    } else if (B.size() == A.size()) {
      ++i;
      ++j;
    } else {
      ++j;
    }
  }
  // Letters left over count as edits too: "ship" and "ships" agree for four letters, then the
  // leftover s gives 1, still below 2.
  return edits + (A.size() - i) + (B.size() - j) < 2;
}

std::optional<Overlap> overlap(const std::vector<Token>& prev, const std::vector<Token>& next) {
  constexpr int reach = 40;
  const int base = std::max(static_cast<int>(prev.size()) - reach, 0);
  const int m = static_cast<int>(prev.size()) - base;
  const int n = std::min(static_cast<int>(next.size()), reach);
  if (m <= 0 || n <= 0)
    return std::nullopt;
  // L[i][j] is the length of the matching run that ends at token i of prev's tail and token j of
  // next's head; pairs that don't match stay 0.
  std::vector<std::vector<int>> L(m + 1, std::vector<int>(n + 1, 0));
  int best = 0, bestI = 0, bestJ = 0;
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= n; ++j) {
      if (!wordsMatch(prev[base + i - 1].norm, next[j - 1].norm))
        continue;
      int v = L[i - 1][j - 1] + 1;
      L[i][j] = v;
      // The run may leave at most two tokens after it in prev and two before it in next. For "we
      // should ship it uh" and "should ship it today", m is 5 and the run ends at i 4, j 3 with v
      // 3, giving {4, 3, 3}. Among equal lengths the first one found stays.
      if (i >= m - 2 && j - v <= 2 && v > best) {
        best = v;
        bestI = i;
        bestJ = j;
      }
    }
  }
  if (best < 3)
    return std::nullopt;
  return Overlap{base + bestI, bestJ, best};
}

std::string join(const std::vector<Token>& tokens) {
  if (tokens.empty())
    return {};
  std::string first = tokens.front().raw;
  size_t lead = 0;
  for (std::string_view character : Graphemes::split(first)) {
    if (!stitcherIsWhitespace(character))
      break;
    lead += character.size();
  }
  // Only the first word loses its leading whitespace; the others carry the gap that separates
  // them.
  std::string out = first.substr(lead);
  for (size_t k = 1; k < tokens.size(); ++k)
    out += tokens[k].raw;
  return out;
}

} // namespace orv::TranscriptStitcher
