// The type-level text rules of the personal style store: app keys, pieces of a pasted sample,
// the comparison key, the tests of an edit and the rule-built voice description.
#include "app/styles/PersonalStyleStore.h"

#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/IcuRegex.h"
#include "base/TextJoin.h"
#include "base/TextPieces.h"
#include "base/TextSentences.h"
#include "base/TextTrimming.h"
#include "base/UnicodeText.h"

#include <set>
#include <unicode/uchar.h>

namespace orv {
namespace {

// Line feed, vertical tab, form feed, carriage return, next line, and the Unicode line and
// paragraph separators.
bool isLineBreak(char32_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// White space without line breaks trimmed from both ends.
std::string_view trimmedSpaces(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t next = start;
    const char32_t c = CharacterClass::decode(text, next);
    if (!CharacterClass::isWhitespace(c) || isLineBreak(c))
      break;
    start = next;
  }
  // Scans forwards because UTF-8 characters vary in width; `end` rests just after the last
  // character worth keeping. Text of spaces alone leaves it at `start`, giving an empty view.
  size_t end = start;
  for (size_t offset = start; offset < text.size();) {
    const char32_t c = CharacterClass::decode(text, offset);
    if (!CharacterClass::isWhitespace(c) || isLineBreak(c))
      end = offset;
  }
  return text.substr(start, end - start);
}

// The parts between runs of characters that `separates` picks, empty parts dropped.
template <class Separates>
std::vector<std::string> partsBetween(std::string_view text, Separates separates) {
  // Starts with one empty part, so `back()` is always valid. Only the last part can be empty,
  // which is why a run of separators opens just one new part and a single pop at the end is
  // enough: "a, b!" split at non-letters gives "a" and "b".
  std::vector<std::string> parts(1);
  for (size_t offset = 0; offset < text.size();) {
    const size_t start = offset;
    const char32_t c = CharacterClass::decode(text, offset);
    if (separates(c)) {
      if (!parts.back().empty())
        parts.emplace_back();
    } else {
      parts.back().append(text.substr(start, offset - start));
    }
  }
  if (parts.back().empty())
    parts.pop_back();
  return parts;
}

std::vector<std::string> whitespaceParts(std::string_view text) {
  return partsBetween(text, [](char32_t c) { return CharacterClass::isWhitespace(c); });
}

// Builds the pieces of a pasted sample, one in progress at a time.
class PieceCutter {
public:
  // Appends to the piece in progress, or closes it and starts a new one when the result would pass
  // 600 characters. A part that is itself longer is stored uncut, so callers must shorten it
  // first.
  void add(const std::string& part, std::string_view glue) {
    if (current_.empty()) {
      current_ = part;
      currentLength_ = Graphemes::count(part);
      return;
    }
    const size_t length = Graphemes::count(part);
    // The glue counts too: 590 characters, a two-character glue and 8 more make exactly 600 and
    // still fit, while 9 more start a new piece.
    if (currentLength_ + Graphemes::count(glue) + length > PersonalStyleStore::styledLength) {
      close();
      current_ = part;
      currentLength_ = length;
      return;
    }
    current_ += std::string(glue) + part;
    currentLength_ += Graphemes::count(glue) + length;
  }
  // Does nothing lasting when no piece is in progress, so calling it twice in a row adds no empty
  // piece.
  void close() {
    std::string piece = TextTrimming::trimmed(current_);
    if (!piece.empty())
      pieces_.push_back(std::move(piece));
    current_.clear();
    currentLength_ = 0;
  }
  // Hands over closed pieces only; call `close` first or the one in progress is left out.
  std::vector<std::string> take() { return std::move(pieces_); }

private:
  std::string current_;
  size_t currentLength_ = 0;
  std::vector<std::string> pieces_;
};

std::vector<std::string> trimmedSentences(std::string_view text) {
  std::vector<std::string> out;
  for (auto sentence : TextSentences::split(text))
    if (auto s = TextTrimming::trimmed(sentence); !s.empty())
      out.push_back(std::move(s));
  return out;
}

// Tests for characters shown as emoji by default. Digits and "#" have the broader emoji property
// but not this one, so plain text with numbers does not count.
bool hasEmojiPresentation(std::string_view text) {
  for (size_t offset = 0; offset < text.size();)
    if (u_hasBinaryProperty(UChar32(CharacterClass::decode(text, offset)),
                            UCHAR_EMOJI_PRESENTATION))
      return true;
  return false;
}

} // namespace

std::string PersonalStyleStore::appKey(const std::optional<NoteSourceContext>& source) {
  if (!source)
    return "unknown";
  if (source->host) {
    std::string host = UnicodeText::lowercased(*source->host);
    if (host.starts_with("www."))
      host = host.substr(4);
    if (!host.empty())
      return host;
  }
  if (source->bundleIdentifier && !source->bundleIdentifier->empty())
    return *source->bundleIdentifier;
  std::string name = UnicodeText::lowercased(trimmedSpaces(source->appName));
  return name.empty() ? "unknown" : name;
}

std::vector<std::string> PersonalStyleStore::pieces(const std::string& text) {
  std::string unified;
  unified.reserve(text.size());
  // Drops a carriage return only before a line feed, so that blank lines with Windows line ends
  // are also found as "\n\n" below.
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
      unified += text[i];
  PieceCutter cutter;
  size_t start = 0;
  while (start <= unified.size()) {
    size_t end = unified.find("\n\n", start);
    if (end == std::string::npos)
      end = unified.size();
    const std::string paragraph =
        TextTrimming::trimmed(std::string_view(unified).substr(start, end - start));
    // Steps past the blank line. After the last paragraph this lands beyond the end of the text,
    // which ends the loop.
    start = end + 2;
    if (paragraph.empty())
      continue;
    // Short paragraphs are gathered: lengths of 200, 300 and 150 give one piece of 502 characters,
    // glue included, and one of 150, because all three would need 654.
    if (Graphemes::count(paragraph) <= styledLength) {
      cutter.add(paragraph, "\n\n");
      continue;
    }
    // The first sentence may still join the piece in progress. A sentence over 600 characters
    // keeps only its beginning.
    for (const auto& sentence : trimmedSentences(paragraph))
      cutter.add(std::string(Graphemes::prefix(sentence, styledLength)), " ");
    // Keeps the paragraph after a long one from being glued to its last sentences.
    cutter.close();
  }
  cutter.close();
  return cutter.take();
}

std::string PersonalStyleStore::normalized(const std::string& text) {
  return TextJoin::joined(
      partsBetween(UnicodeText::lowercased(text),
                   [](char32_t c) { return !CharacterClass::isAlphanumeric(c); }),
      " ");
}

std::optional<std::string> PersonalStyleStore::editedText(const std::string& pasted,
                                                          const std::string& candidate) {
  const std::string before = TextTrimming::trimmed(pasted);
  std::string after = TextTrimming::trimmed(candidate);
  if (after.empty() || after == before)
    return std::nullopt;
  // A change in spacing or line breaks alone is not an edit.
  if (TextJoin::joined(whitespaceParts(before), " ") ==
      TextJoin::joined(whitespaceParts(after), " "))
    return std::nullopt;
  // Lengths are in UTF-16 units, and the lower bound of 1 prevents a division by zero when the
  // pasted text is blank. Both limits are exclusive: for 10 units pasted, a candidate of 4 to 29
  // passes.
  const double ratio = double(UnicodeText::u16(after).length()) /
                       double(std::max<int32_t>(1, UnicodeText::u16(before).length()));
  if (ratio > 0.3 && ratio < 3)
    return after;
  return std::nullopt;
}

bool PersonalStyleStore::isMeaningfulEdit(const std::string& before, const std::string& after) {
  const std::string a = normalized(before), b = normalized(after);
  if (a == b || b.empty())
    return false;
  const auto wordsA = TextPieces::nonEmpty(a, ' '), wordsB = TextPieces::nonEmpty(b, ' ');
  const std::set<std::string_view> setA(wordsA.begin(), wordsA.end()),
      setB(wordsB.begin(), wordsB.end());
  // Counts words found on one side only, so swapping one word counts twice: "see you monday"
  // against "see you friday" gives 2 and is meaningful. As sets, they ignore word order and
  // repetition.
  size_t differing = 0;
  for (auto w : setA)
    differing += !setB.contains(w);
  for (auto w : setB)
    differing += !setA.contains(w);
  if (differing >= 2)
    return true;
  const size_t la = Graphemes::count(a), lb = Graphemes::count(b);
  // With fewer than two differing words the length decides: "ok" to "ok tomorrow" grows by 9 and
  // passes, "ok" to "ok bob" grows by 4 and does not. The smaller is taken from the larger because
  // the counts are unsigned.
  return (la > lb ? la - lb : lb - la) >= 8;
}

std::optional<std::string>
PersonalStyleStore::heuristicVoiceSummary(const std::vector<std::string>& texts) {
  std::vector<std::string> taken, lowered;
  for (const auto& t : texts)
    if (!t.empty()) {
      taken.push_back(t);
      lowered.push_back(UnicodeText::lowercased(t));
    }
  if (taken.empty())
    return std::nullopt;
  const std::string all = TextJoin::joined(taken, "\n");
  const std::vector<std::string> sentences = trimmedSentences(all);
  if (sentences.empty())
    return std::nullopt;
  // Greetings and sign-offs are measured per text, the other shares per sentence. Both counts are
  // above zero here, so the average below can divide by `s`.
  const size_t n = taken.size(), s = sentences.size();
  std::vector<std::string> traits;

  double words = 0;
  for (const auto& sentence : sentences)
    words += double(whitespaceParts(sentence).size());
  const double average = words / double(s);
  // Averages of exactly 9 and 18 words are both medium.
  traits.push_back(average < 9    ? "short sentences"
                   : average > 18 ? "long sentences"
                                  : "medium sentences");

  // The pattern is lower case and therefore runs on the lowered texts. Its anchor means a greeting
  // counts only at the very start of a text.
  static const IcuRegex greeting =
      IcuRegex::compile("^(hi|hey|hello|dear|morning|g'day|kia ora)\\b");
  // Allows one word after the closing, usually a name: "thanks, bob" matches, "thanks, bob smith"
  // does not.
  static const IcuRegex signOff =
      IcuRegex::compile("(cheers|thanks|regards|best|ta|kind regards)[,.!]?\\s*\\w*\\s*$");
  size_t g = 0, f = 0;
  for (const auto& t : lowered) {
    g += greeting.matchesIn(t);
    f += signOff.matchesIn(t);
  }
  // Half of the texts are enough for the trait, but its absence is stated only for three or more
  // texts without a single greeting. One greeting in five texts adds neither.
  if (2 * g >= n)
    traits.push_back("opens with a greeting");
  else if (n >= 3 && g == 0)
    traits.push_back("no greeting");
  if (2 * f >= n)
    traits.push_back("signs off");

  const size_t e = size_t(std::count(all.begin(), all.end(), '!'));
  // One mark per four sentences is enough, so 2 in 8 qualify. With fewer, but at least one,
  // nothing is said.
  if (4 * e >= s)
    traits.push_back("uses exclamation marks");
  else if (e == 0)
    traits.push_back("rarely exclaims");
  if (all.find_first_of(";(") != std::string::npos)
    traits.push_back("uses semicolons or brackets");
  if (hasEmojiPresentation(all))
    traits.push_back("uses emoji");

  static const IcuRegex contraction = IcuRegex::compile("\\b\\w+'(t|s|m|re|ve|ll|d)\\b");
  static const IcuRegex formal =
      IcuRegex::compile("\\b(do not|cannot|i am|it is|i will|we are)\\b");
  // The formal phrases are lower case in the pattern, hence the lowered texts. Finding both
  // styles, or neither, adds no trait.
  const bool c = contraction.matchesIn(all), p = formal.matchesIn(TextJoin::joined(lowered, " "));
  if (c && !p)
    traits.push_back("uses contractions");
  else if (p && !c)
    traits.push_back("avoids contractions");

  size_t l = 0;
  for (const auto& sentence : sentences) {
    const auto first = Graphemes::prefix(sentence, 1);
    // A sentence that opens with a digit, quote or emoji does not count as lower case but still
    // belongs to the total.
    l += CharacterClass::isLetter(first) && CharacterClass::isLowercase(first);
  }
  // Strictly more than half: 3 of 5 qualify, 2 of 4 do not.
  if (2 * l > s)
    traits.push_back("often lowercase");
  // The longest combination of the present traits stays under 200 characters; the cut matters once
  // more are added, and would then take off the end of the list and the full stop.
  return std::string(
      Graphemes::prefix("Writes with " + TextJoin::joined(traits, ", ") + ".", voiceLength));
}

} // namespace orv
