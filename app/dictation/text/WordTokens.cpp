#include "app/dictation/text/WordTokens.h"

#include "app/dictation/text/NumberWords.h"
#include "app/dictation/text/StopWords.h"
#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/TextFolding.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace orv::OnDeviceStyler {

namespace {

// Words as they are read: characters join the word in `current` until `endWord`.
struct WordCollector {
  std::vector<std::string> words;
  std::string current;

  void endWord() {
    if (!current.empty()) {
      words.push_back(std::move(current));
      current.clear();
    }
  }
  std::vector<std::string> finish() {
    endWord();
    return std::move(words);
  }
};

constexpr bool isAsciiAlphanumeric(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The words of a text of ASCII only, where lower-casing and the letter and number classes are
// those of the C locale: read run by run without decoding or case mapping.
std::vector<std::string> asciiWordTokens(std::string_view text) {
  // Word characters of ASCII: letters, digits and the apostrophe (which joins but is dropped).
  static constexpr auto inWord = [] {
    std::array<bool, 128> table{};
    for (int c = 0; c < 128; ++c)
      table[c] = c == '\'' || isAsciiAlphanumeric(static_cast<unsigned char>(c));
    return table;
  }();
  const std::size_t n = text.size();
  std::size_t runs = 0; // an upper bound of the words, so the list never moves them
  bool previous = false;
  for (char c : text) {
    const bool current = inWord[static_cast<unsigned char>(c)];
    runs += current && !previous;
    previous = current;
  }
  std::vector<std::string> words;
  words.reserve(runs);
  std::size_t at = 0;
  while (at < n) {
    while (at < n && !inWord[static_cast<unsigned char>(text[at])])
      ++at;
    const std::size_t start = at;
    bool apostrophe = false;
    while (at < n && inWord[static_cast<unsigned char>(text[at])])
      apostrophe = text[at++] == '\'' || apostrophe;
    if (at == start)
      break;
    std::string& word = words.emplace_back(text.substr(start, at - start));
    for (char& c : word)
      if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    if (apostrophe)
      word.erase(std::remove(word.begin(), word.end(), '\''), word.end());
    if (word.empty())
      words.pop_back();
  }
  return words;
}

} // namespace

std::vector<std::string> wordTokens(std::string_view text) {
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return asciiWordTokens(text);
  const std::string lower = TextFolding::lowercased(text);
  WordCollector words;
  std::size_t at = 0;
  while (at < lower.size()) {
    std::size_t start = at;
    char32_t c = CharacterClass::decode(lower, at);
    if (c == U'\'' || c == U'\u2019')
      continue; // closes the gap: "don't" reads "dont"
    if (CharacterClass::isAlphanumeric(c))
      words.current.append(lower, start, at - start);
    else
      words.endWord();
  }
  return words.finish();
}

std::vector<TextRange> letterNumberRuns(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  // One character of a run at `i`, moving `i` past it; false (still moving) when it is none.
  auto inRunAt = [&](int32_t& i) {
    if (s[i] < 0x80) { // ASCII: letters and digits are L and N, nothing else is
      const bool in = s[i] == '\'' || isAsciiAlphanumeric(s[i]);
      ++i;
      return in;
    }
    UChar32 c;
    U8_NEXT(s, i, length, c); // an ill-formed sequence gives a negative value: no run
    return c == U'\u2019' || (c >= 0 && (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0);
  };
  std::vector<TextRange> runs;
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    if (!inRunAt(i))
      continue;
    int32_t end = i;
    while (end < length) {
      if (s[end] < 0x80 && (s[end] == '\'' || isAsciiAlphanumeric(s[end]))) {
        ++end;
        continue;
      }
      int32_t next = end;
      if (s[end] < 0x80 || !inRunAt(next))
        break; // the outer loop steps over the character that ends the run
      end = next;
    }
    runs.push_back({std::size_t(start), std::size_t(end)});
    i = end;
  }
  return runs;
}

namespace {

bool isAsciiOnly(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// `stem` of a word of `length` characters.
std::string stemOfLength(std::string_view word, std::size_t length) {
  if (word.ends_with("ies") && length > 4)
    return std::string(word.substr(0, word.size() - 3)) + "y";
  for (std::string_view suffix : {"ing", "ed", "es", "s"}) {
    if (!word.ends_with(suffix) || length <= suffix.size() + 3)
      continue;
    std::string_view rest = word.substr(0, word.size() - suffix.size());
    if (suffix == "s" && word.ends_with("ss"))
      continue;
    if (suffix == "es" && !(rest.ends_with("s") || rest.ends_with("x") || rest.ends_with("z") ||
                            rest.ends_with("ch") || rest.ends_with("sh")))
      continue;
    return std::string(rest);
  }
  return std::string(word);
}

// The content stem of one token, or nothing when the token is no content word.
std::optional<std::string> contentStem(std::string_view token) {
  const bool ascii = isAsciiOnly(token);
  // ASCII without a carriage return has one character per byte.
  const std::size_t length =
      ascii && token.find('\r') == std::string_view::npos ? token.size() : Graphemes::count(token);
  if (length <= 2 || isStopWord(token) || numberWordValue(token))
    return std::nullopt;
  bool hasDigit = false;
  if (ascii)
    hasDigit = token.find_first_of("0123456789") != std::string_view::npos;
  for (std::size_t at = 0; !ascii && at < token.size() && !hasDigit;)
    hasDigit = CharacterClass::isDecimalDigit(CharacterClass::decode(token, at));
  if (hasDigit)
    return std::nullopt;
  return stemOfLength(token, length);
}

} // namespace

std::string stem(std::string_view word) {
  return stemOfLength(word, Graphemes::count(word));
}

std::vector<std::string> contentStems(const std::vector<std::string>& tokens) {
  // A take says most words many times: each distinct word is judged once.
  std::unordered_map<std::string_view, std::optional<std::string>> judged;
  std::vector<std::string> out;
  for (const auto& token : tokens) {
    auto it = judged.find(token);
    if (it == judged.end())
      it = judged.emplace(token, contentStem(token)).first;
    if (it->second)
      out.push_back(*it->second);
  }
  return out;
}

std::vector<std::string> stemsOf(const std::unordered_set<std::string>& words) {
  std::vector<std::string> out;
  out.reserve(words.size());
  for (const auto& w : words)
    out.push_back(stem(w));
  return out;
}

std::vector<std::string> wordsInSet(const std::vector<std::string>& words,
                                    const std::unordered_set<std::string>& set) {
  std::vector<std::string> out;
  for (const auto& w : words)
    if (set.count(w))
      out.push_back(w);
  return out;
}

} // namespace orv::OnDeviceStyler
