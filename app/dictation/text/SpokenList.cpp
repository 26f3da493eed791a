/*
 * Finds the words that number the items of a spoken enumeration, cuts the text between them into
 * items and writes them out again. Cardinals are tried first and give numbered lines; ordinals are
 * the fallback and give sentences. Text before the first marker becomes the intro. The word tables
 * and the marker limit are tied together, because the count of markers found so far picks the next
 * word to look for.
 */
#include "app/dictation/text/SpokenList.h"

#include "app/dictation/text/NumberWords.h"
#include "app/dictation/text/RulePasses.h"
#include "app/dictation/text/StylerSpan.h"
#include "base/Graphemes.h"
#include "base/TextFolding.h"
#include "base/TextTrim.h"

#include <array>
#include <unordered_set>

namespace orv::OnDeviceStyler {
namespace {

using WordSet = std::unordered_set<std::string_view>;
constexpr std::u32string_view delimiters = U" ,;:.\n";
// Must not exceed the length of the word tables, since the markers found so far index into them.
constexpr std::size_t maxMarkers = 6;

const std::array<std::string_view, 6> cardinalWords = {"one",  "two",  "three",
                                                       "four", "five", "six"};
const std::array<std::string_view, 6> ordinalWords = {"first",  "second", "third",
                                                      "fourth", "fifth",  "sixth"};

std::string_view mappedOrdinal(std::string_view word) {
  if (word == "firstly")
    return "first";
  if (word == "secondly")
    return "second";
  if (word == "thirdly")
    return "third";
  return word;
}

// Amounts such as "two eggs" are counts, not markers. Words of three characters, like "bus", and
// those ending in "ss", like "dress", do not count as plural.
bool isCountedPlural(std::string_view word) {
  return Graphemes::count(word) > 3 && word.ends_with("s") && !word.ends_with("ss");
}

std::vector<std::size_t> findMarkers(const std::vector<Span>& spans,
                                     const std::array<std::string_view, 6>& style, bool cardinal) {
  static const WordSet stopBefore = {"the",   "a",   "an",   "my",   "your",  "our",  "his", "her",
                                     "their", "its", "this", "that", "every", "each", "at",  "for",
                                     "of",    "in",  "no",   "any",  "which", "only", "just"};
  static const WordSet stopAfter = {"of",      "or",    "and",     "to",      "more",     "thing",
                                    "things",  "time",  "times",   "hundred", "thousand", "day",
                                    "week",    "month", "year",    "place",   "half",     "last",
                                    "another", "other", "o'clock", "am",      "pm"};
  std::vector<std::size_t> markers;
  for (std::size_t i = 0; i < spans.size() && markers.size() < maxMarkers; ++i) {
    const std::string_view word = cardinal ? spans[i].word : mappedOrdinal(spans[i].word);
    // Markers are matched strictly in order, so "two" is passed over until "one" is found. The
    // last word cannot be one, as no item would follow.
    if (word != style[markers.size()] || i + 1 >= spans.size())
      continue;
    if (i > 0 && (stopBefore.count(spans[i - 1].word) || numberWordValue(spans[i - 1].word)))
      continue;
    const std::string& after = spans[i + 1].word;
    // A refused word does not end the search; a later use of it can still be the marker.
    if (numberWordValue(after) || stopAfter.count(after) || (cardinal && isCountedPlural(after)))
      continue;
    markers.push_back(i);
  }
  return markers;
}

std::string itemText(std::string_view raw) {
  auto item = TextTrim::characters(raw, delimiters);
  // The longest tail comes first: with " then" ahead of it, "buy milk and then" would keep its
  // "and". The leading blank leaves words such as "band" whole.
  for (std::string_view tail : {" and then", " and", " then"}) {
    if (item.size() >= tail.size() &&
        TextFolding::lowercased(item.substr(item.size() - tail.size())) == tail) {
      item = TextTrim::characters(item.substr(0, item.size() - tail.size()), delimiters);
      break;
    }
  }
  return std::string(item);
}

} // namespace

std::string ordinalItem(std::string_view styleWord, std::string_view item) {
  std::string out = TextFolding::capitalisedFirst(styleWord) + ", " + std::string(item);
  if (!(item.ends_with(".") || item.ends_with("?") || item.ends_with("!")))
    out += '.';
  return out;
}

std::optional<std::string> spokenList(std::string_view text, bool paragraphs) {
  const auto spans = Span::of(text);
  bool cardinal = true;
  auto markers = findMarkers(spans, cardinalWords, true);
  // Cardinals need three markers, ordinals two. The second search starts afresh, so the two styles
  // are never mixed in one list.
  if (markers.size() < 3) {
    cardinal = false;
    markers = findMarkers(spans, ordinalWords, false);
    if (markers.size() < 2)
      return std::nullopt;
  }

  std::string intro(TextTrim::characters(
      stripTakeOpener(text.substr(0, spans[markers[0]].range.begin)), delimiters));
  std::vector<std::string> items;
  for (std::size_t m = 0; m < markers.size(); ++m) {
    std::size_t from = spans[markers[m]].range.end;
    std::size_t to = m + 1 < markers.size() ? spans[markers[m + 1]].range.begin : text.size();
    items.push_back(itemText(text.substr(from, to - from)));
    if (items.back().empty())
      return std::nullopt;
  }
  if (!intro.empty())
    intro = TextFolding::capitalisedFirst(intro);

  std::string out;
  if (cardinal) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0)
        out += '\n';
      out += std::to_string(i + 1) + ". " + TextFolding::capitalisedFirst(items[i]);
    }
    return intro.empty() ? out : intro + ":\n" + out;
  }
  // The joiner also follows the intro: "Plan:" and a blank line with paragraphs, "Plan. First,
  // ..." without.
  const std::string_view joiner = paragraphs ? "\n\n" : " ";
  if (!intro.empty())
    out = intro + (paragraphs ? ":" : ".");
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!out.empty())
      out += joiner;
    // The word is taken from the table, not from the speech, so "secondly" is written "Second,".
    out += ordinalItem(ordinalWords[i], items[i]);
  }
  return out;
}

} // namespace orv::OnDeviceStyler
