/*
 * Puts back the written spelling of names that were dictated as ordinary words, using the user's
 * vocabulary and the words found in a window. Both public passes turn each name into a
 * case-insensitive pattern and apply the patterns one after another, so a later one sees what
 * earlier ones wrote and the order of names matters. spokenParts splits identifiers into the words
 * a speaker would say, and replaceLiterally runs each search under a step limit.
 */
#include "app/dictation/coding/CodingPrompt.h"

#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/TextFolding.h"

#include <algorithm>
#include <set>

namespace orv::CodingPrompt {
namespace {

std::string lower(std::string_view s) {
  return TextFolding::lowercased(s);
}

// Empty text gives false; all_of alone would accept it.
bool allLetters(std::string_view s) {
  auto chars = Graphemes::split(s);
  return !chars.empty() && std::all_of(chars.begin(), chars.end(),
                                       [](auto c) { return CharacterClass::isLetter(c); });
}

// Empty text gives true here, unlike allLetters, so the caller checks for an empty extension
// itself. decode moves `offset` forward, which is what ends the loop.
bool allLettersOrNumbers(std::string_view s) {
  size_t offset = 0;
  while (offset < s.size())
    if (!CharacterClass::isLetterOrNumber(CharacterClass::decode(s, offset)))
      return false;
  return true;
}

// The parts are escaped but the separator is not, since it is a regex itself: order and store with
// "[\s-]+" give "order[\s-]+store".
std::string joinedEscaped(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i)
    out += (i ? separator : "") + IcuRegex::escape(parts[i]);
  return out;
}

// Replaces every match of a pattern built from outside words; a pattern that does not compile
// or a search that gives up leaves the text as it was.
std::string replaceLiterally(const std::string& text, const std::string& pattern,
                             const std::string& written, int32_t stepLimit) {
  auto regex = IcuRegex::tryCompile(pattern, IcuRegex::caseInsensitive);
  if (!regex)
    return text;
  bool failed = false;
  // escapeTemplate keeps a "$" or backslash in the written form from being read as a group
  // reference.
  std::string out =
      regex->withStepLimit(stepLimit).replaceAll(text, IcuRegex::escapeTemplate(written), &failed);
  return failed ? text : out;
}

} // namespace

// A capital after another capital starts no new part, so "HTTPServer" stays one part,
// "httpserver", while "v2Store" gives v2 and store. Doubled or outer separators add no empty
// parts.
std::vector<std::string> spokenParts(const std::string& word) {
  std::vector<std::string> parts;
  std::string current;
  bool previousLowerOrDigit = false;
  auto flush = [&] {
    if (!current.empty())
      parts.push_back(lower(current));
    current.clear();
  };
  size_t offset = 0;
  while (offset < word.size()) {
    size_t start = offset;
    char32_t c = CharacterClass::decode(word, offset);
    std::string_view character = std::string_view(word).substr(start, offset - start);
    if (c == U'_' || c == U'-') {
      flush();
    } else {
      if (CharacterClass::isUppercase(character) && previousLowerOrDigit)
        flush();
      current += character;
    }
    previousLowerOrDigit =
        CharacterClass::isLowercase(character) || CharacterClass::isDecimalDigit(c);
  }
  flush();
  return parts;
}

std::string applyVocabularyCasing(const std::string& input,
                                  const std::vector<std::string>& vocabulary, int32_t stepLimit) {
  std::vector<std::string> candidates;
  std::set<std::string> seen;
  for (const auto& entry : vocabulary) {
    // Takes plain capitalised words of three or more letters. "Next.js" fails on the dot and
    // "tRPC" on its small first letter.
    if (Graphemes::count(entry) < 3 || !allLetters(entry) ||
        !CharacterClass::isUppercase(Graphemes::prefix(entry, 1)))
      continue;
    if (seen.insert(entry).second)
      candidates.push_back(entry);
  }
  // Longer terms go first; terms of equal length keep their vocabulary order.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const std::string& a, const std::string& b) {
                     return Graphemes::count(a) > Graphemes::count(b);
                   });
  std::string text = input;
  for (const auto& term : candidates) {
    const std::string lowered = lower(term);
    auto chars = Graphemes::split(lowered);
    // Recognisers may split a long name in two, so each cut leaving at least three characters per
    // side is tried. "supabase" has 8 characters, so k runs from 3 to 5: "sup abase", "supa base",
    // "supab ase". Below six characters there is no such cut, and the empty group would match
    // empty text.
    if (chars.size() >= 6) {
      std::string forms;
      for (size_t k = 3; k + 3 <= chars.size(); ++k) {
        std::string head, tail;
        for (size_t i = 0; i < chars.size(); ++i)
          (i < k ? head : tail) += chars[i];
        forms += (forms.empty() ? "" : "|") + IcuRegex::escape(head) + R"([\s-]+)" +
                 IcuRegex::escape(tail);
      }
      text = replaceLiterally(
          text, R"((?<![\p{L}\p{N}_./`-])(?:)" + forms + R"()(?![\p{L}\p{N}_]))", term, stepLimit);
    }
    // An unsplit term may also be an everyday word, so it is recased only before a noun that marks
    // a product or project: "linear app" becomes "Linear app", "linear growth" stays. The
    // lookahead leaves the noun itself untouched.
    text = replaceLiterally(
        text,
        R"((?<![\p{L}\p{N}_./`-]))" + IcuRegex::escape(lowered) +
            R"((?=\s+(?:app|apps|site|website|repo|project|backend|extension|widget|camera)\b))",
        term, stepLimit);
  }
  return text;
}

std::string applyDottedTerms(const std::string& input, const std::vector<std::string>& windowWords,
                             int32_t stepLimit) {
  // Each part needs two or more letters, so "iOS" (i, os) is refused. An empty list would pass,
  // which is why both callers also check the number of parts.
  auto wellFormed = [](const std::vector<std::string>& parts) {
    return std::all_of(parts.begin(), parts.end(), [](const std::string& p) {
      return Graphemes::count(p) >= 2 && allLetters(p);
    });
  };
  struct Identifier {
    std::string word;
    std::vector<std::string> parts;
  };
  std::vector<Identifier> identifiers;
  for (const auto& word : windowWords) {
    if (word.find('/') != std::string::npos || word.find('.') != std::string::npos)
      continue;
    auto parts = spokenParts(word);
    if (parts.size() >= 2 && parts.size() <= 4 && wellFormed(parts))
      identifiers.push_back({word, parts});
  }
  // With "OrderStore" tried first, "order store view" would become "OrderStore view" and
  // "OrderStoreView" could no longer match.
  std::stable_sort(
      identifiers.begin(), identifiers.end(),
      [](const Identifier& a, const Identifier& b) { return a.parts.size() > b.parts.size(); });

  std::string text = input;
  for (const auto& word : windowWords) {
    std::string fileName = word;
    // Finds the last non-empty path component, ignoring trailing slashes: "src/App.swift/" gives
    // "App.swift".
    for (size_t end = word.size(); end > 0;) {
      size_t slash = word.rfind('/', end - 1);
      size_t start = slash == std::string::npos ? 0 : slash + 1;
      if (end > start) {
        fileName = word.substr(start, end - start);
        break;
      }
      if (slash == std::string::npos)
        break;
      end = slash;
    }
    // A name without a dot, or with just a leading one such as ".env", has no stem to speak.
    size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot == 0)
      continue;
    std::string stem = fileName.substr(0, dot), extension = fileName.substr(dot + 1);
    auto parts = spokenParts(stem);
    if (parts.empty() || parts.size() > 4 || !wellFormed(parts))
      continue;
    if (extension.empty() || !allLettersOrNumbers(extension))
      continue;
    // A one-word stem must start with a capital: "Config.swift" is taken, "index.js" is not.
    if (parts.size() == 1 && !CharacterClass::isUppercase(Graphemes::prefix(stem, 1)))
      continue;
    // Both "order store dot swift" and "order store.swift" become "OrderStore.swift". File names
    // have to run before the identifiers below, which would join "order store" first and leave
    // this pattern no gap to match.
    text = replaceLiterally(text,
                            R"((?<![\p{L}\p{N}_.-]))" + joinedEscaped(parts, R"([\s-]+)") +
                                R"((?:\.|\s+dot\s+))" + IcuRegex::escape(extension) +
                                R"((?![\p{L}\p{N}_]))",
                            fileName, stepLimit);
  }
  std::set<std::string> keys;
  for (const auto& id : identifiers) {
    std::string key;
    for (const auto& p : id.parts)
      key += (key.empty() ? "" : " ") + p;
    // "orderStore" and "order_store" are spoken alike; the one that comes first in windowWords
    // wins.
    if (!keys.insert(key).second)
      continue;
    text = replaceLiterally(text,
                            R"((?<![\p{L}\p{N}_./-]))" + joinedEscaped(id.parts, R"([\s-]+)") +
                                R"((?![\p{L}\p{N}_]))",
                            id.word, stepLimit);
  }
  return text;
}

} // namespace orv::CodingPrompt
