/*
 * Decides whether a model's reply still says what the speaker said, and makes its text and title
 * usable. Reply and take become normalised word lists, are aligned by longest common subsequence,
 * and the unmatched words of each side are held against one allowance. Run cleanOutput before
 * guardReason, as leftover tags would count as added words or trip the leak markers. A refusal
 * comes back as a short tag, a pass as nothing. Word tables and patterns are built on first use
 * and then only read.
 */
#include "app/dictation/enhancement/TidyProvider.h"

#include "app/dictation/text/ErrorCaseName.h"
#include "app/dictation/text/WordTokens.h"
#include "base/IcuRegex.h"
#include "base/TextFolding.h"
#include "base/UnicodeText.h"
#include "platform/http/TransportError.h"

#include <algorithm>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unordered_map>
#include <unordered_set>

namespace orv::TidyProvider {

namespace {

// Being listed only makes a drop free; a reply that keeps the word still matches it. Entries must
// look as words() yields them, in lower case.
const std::unordered_set<std::string>& fillerWords() {
  static const std::unordered_set<std::string> words{
      "um", "umm", "uh",   "uhm",       "er",       "erm",       "ah",   "hmm",
      "mm", "mhm", "like", "basically", "actually", "literally", "right"};
  return words;
}

const std::unordered_set<std::string>& fillerPhrases() {
  static const std::unordered_set<std::string> phrases{"you know", "i mean",  "kind of", "sort of",
                                                       "i guess",  "so yeah", "yeah so"};
  return phrases;
}

const std::unordered_map<std::string, std::string>& numberWords() {
  static const std::unordered_map<std::string, std::string> table{
      {"zero", "0"}, {"one", "1"},   {"two", "2"},   {"three", "3"}, {"four", "4"}, {"five", "5"},
      {"six", "6"},  {"seven", "7"}, {"eight", "8"}, {"nine", "9"},  {"ten", "10"}};
  return table;
}

constexpr std::string_view promptLeakMarkers[] = {"<<<", ">>>", "transcription>", "<transcription",
                                                  "canonical spelling"};

const std::vector<IcuRegex>& dashPatterns() {
  static const std::vector<IcuRegex> patterns = [] {
    std::vector<IcuRegex> out;
    // The white space around a dash is consumed too, so a spaced dash leaves one comma and one
    // space. A pattern that does not compile is left out.
    for (const char* dash : {"\u2014", "\u2013", "\u2015"})
      if (auto p = IcuRegex::tryCompile(std::string("\\s*") + dash + "\\s*"))
        out.push_back(*p);
    return out;
  }();
  return patterns;
}

bool hasLineBreak(std::string_view text) {
  for (std::string_view lineBreak : {"\n", "\r", "\u0085", "\u2028", "\u2029"})
    if (text.find(lineBreak) != std::string_view::npos)
      return true;
  return false;
}

// Trims white space and the given ASCII characters from both ends.
std::string trimmedTitle(std::string text) {
  // Repeats until nothing changes, because stripping a mark can expose white space and the
  // reverse: "# Plan. " with its quotation marks loses those and the hash in round one, the spaces
  // and the full stop in round two.
  for (;;) {
    std::string before = text;
    text = UnicodeText::trimmedWhitespaceAndNewlines(text);
    while (!text.empty() && std::string_view("\"'*#.").find(text.front()) != std::string::npos)
      text.erase(0, 1);
    while (!text.empty() && std::string_view("\"'*#.").find(text.back()) != std::string::npos)
      text.pop_back();
    if (text == before)
      return text;
  }
}

std::string titleCased(const std::string& text) {
  icu::UnicodeString u = UnicodeText::u16(text);
  u.toTitle(nullptr, icu::Locale::getRoot());
  return UnicodeText::u8(u);
}

// Raw positions a tidy may drop: fillers, a word repeating the one before, filler phrases.
std::vector<bool> removablePositions(const std::vector<std::string>& raw) {
  std::vector<bool> removable(raw.size(), false);
  for (size_t i = 0; i < raw.size(); ++i) {
    if (fillerWords().count(raw[i]) || (i > 0 && raw[i] == raw[i - 1]))
      removable[i] = true;
    if (i + 1 < raw.size() && fillerPhrases().count(raw[i] + " " + raw[i + 1]))
      removable[i] = removable[i + 1] = true;
  }
  return removable;
}

// A dropped run the speaker restarted: the two words after it repeat its first two, or its
// last two repeat the two before it.
bool isRestart(const std::vector<std::string>& raw, size_t s, size_t n) {
  const size_t e = s + n;
  if (e + 1 < raw.size() && raw[e] == raw[s] && raw[e + 1] == raw[s + 1])
    return true;
  // Needed because alignWords takes the first copy of repeated words. When "we should go now we
  // should leave" becomes "we should leave", the dropped run is positions 2 to 5, and its last two
  // words equal positions 0 and 1. Indexing needs a run of at least two words; the caller asks
  // from four up.
  return s >= 2 && raw[e - 2] == raw[s - 2] && raw[e - 1] == raw[s - 1];
}

} // namespace

const IcuRegex& transcriptionTagPattern() {
  static const IcuRegex pattern =
      IcuRegex::compile(R"(</?\s*transcription\s*>)", IcuRegex::caseInsensitive);
  return pattern;
}

std::vector<std::string> words(std::string_view text) {
  auto tokens = OnDeviceStyler::wordTokens(text);
  for (auto& token : tokens)
    if (auto it = numberWords().find(token); it != numberWords().end())
      token = it->second;
  return tokens;
}

std::string cleanOutput(std::string_view reply) {
  // Tags go first, so that quotation marks just inside them reach the ends and are recognised.
  std::string text = transcriptionTagPattern().replaceAll(reply, "");
  for (const auto& dash : dashPatterns())
    text = dash.replaceAll(text, ", ");
  text = UnicodeText::trimmedWhitespaceAndNewlines(text);
  const bool straight = text.starts_with("\"") && text.ends_with("\"");
  const bool curly = text.starts_with("\u201C") && text.ends_with("\u201D");
  // A lone straight mark both starts and ends the text; without the length test the substr length
  // would wrap below zero.
  if (UnicodeText::graphemeCount(text) > 1 && (straight || curly)) {
    const size_t open = straight ? 1 : 3;
    const size_t close = straight ? 1 : 3;
    text = UnicodeText::trimmedWhitespaceAndNewlines(
        std::string_view(text).substr(open, text.size() - open - close));
  }
  return text;
}

std::pair<std::set<size_t>, std::set<size_t>> alignWords(const std::vector<std::string>& raw,
                                                         const std::vector<std::string>& reply) {
  std::set<size_t> matchedRaw, matchedReply;
  const size_t n = raw.size(), m = reply.size();
  if (n == 0 || m == 0)
    return {matchedRaw, matchedReply};
  // lengths[i][j]: the longest common subsequence of raw[i..] and reply[j..].
  std::vector<uint32_t> lengths((n + 1) * (m + 1), 0);
  auto at = [&](size_t i, size_t j) -> uint32_t& { return lengths[i * (m + 1) + j]; };
  // Filled from the ends backwards, as each cell reads the next row and column; the extra row and
  // column stay zero for an exhausted list.
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      at(i, j) = raw[i] == reply[j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
  size_t i = 0, j = 0;
  while (i < n && j < m) {
    if (raw[i] == reply[j]) {
      matchedRaw.insert(i++);
      matchedReply.insert(j++);
    } else if (at(i, j + 1) > at(i + 1, j)) {
      ++j;
    } else {
      // A tie also lands here and skips the raw word: raw "a b" against reply "b a" matches only
      // b.
      ++i;
    }
  }
  return {matchedRaw, matchedReply};
}

std::optional<std::string> guardReason(std::string_view rawText, std::string_view replyText,
                                       const std::vector<std::string>& terms) {
  const auto raw = words(rawText);
  const auto reply = words(replyText);
  if (reply.empty())
    return "empty";
  const std::string lowered = TextFolding::lowercased(replyText);
  for (auto marker : promptLeakMarkers)
    if (lowered.find(marker) != std::string::npos)
      return "prompt-leak";

  const auto removable = removablePositions(raw);
  std::unordered_set<std::string> protectedWords;
  for (const auto& term : terms)
    for (auto& w : words(term))
      protectedWords.insert(std::move(w));
  const auto [matchedRaw, matchedReply] = alignWords(raw, reply);

  std::vector<size_t> realDrops;
  size_t dropped = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (matchedRaw.count(i))
      continue;
    ++dropped;
    if (!removable[i])
      realDrops.push_back(i);
  }
  size_t added = 0, addedProtected = 0;
  for (size_t j = 0; j < reply.size(); ++j) {
    if (matchedReply.count(j))
      continue;
    ++added;
    addedProtected += protectedWords.count(reply[j]);
  }
  // An added term word is forgiven when some word was dropped: "jon" replaced by the term "John"
  // gives dropped 1, added 1, extra 0. The drop still counts in realDrops. The minimum never
  // exceeds added, so the later subtraction cannot wrap.
  const size_t substitutions = std::min(dropped, addedProtected);

  const size_t content = static_cast<size_t>(std::count(removable.begin(), removable.end(), false));
  // Content leaves out the removable words, whether dropped or kept. 40 content words give 2 and
  // so the floor of 3; 101 give 6.
  const size_t allowance = std::max<size_t>(3, (content * 5 + 99) / 100); // 5 %, rounded up
  if (realDrops.size() > allowance)
    return "dropped-" + std::to_string(realDrops.size());

  // Refuses a long gap that the total would let through, which can happen only from 61 content
  // words, where the allowance reaches 4. A removable word between two real drops ends the run.
  for (size_t k = 0; k < realDrops.size();) {
    size_t end = k + 1;
    while (end < realDrops.size() && realDrops[end] == realDrops[end - 1] + 1)
      ++end;
    const size_t start = realDrops[k], length = end - k;
    if (length >= 4 && !isRestart(raw, start, length))
      return "dropped-run-" + std::to_string(length);
    k = end;
  }

  const size_t extra = added - substitutions;
  if (extra > allowance)
    return "added-" + std::to_string(extra);
  return std::nullopt;
}

std::optional<std::string> cleanTitle(std::string_view given) {
  std::string title = trimmedTitle(cleanOutput(given));
  const size_t count = words(title).size();
  if (count < 1 || count > 8 || hasLineBreak(title))
    return std::nullopt;
  // The second test spares titles without cased letters, such as 2024, which equal their own upper
  // case.
  if (TextFolding::uppercased(title) == title && TextFolding::lowercased(title) != title)
    return titleCased(title);
  return title;
}

std::string errorTag(const std::exception_ptr& error) {
  try {
    // The pointer must hold an exception; rethrowing a null one is undefined behaviour.
    std::rethrow_exception(error);
  } catch (const TransportError&) {
    return "TransportError";
  } catch (...) {
    return errorCaseName(error);
  }
}

} // namespace orv::TidyProvider
