/*
 * Runs ICU regular expressions over UTF-8 text and reports matches as byte ranges. A matching call
 * makes its own matcher from the shared compiled pattern, gives it the text (as UTF-16 with an
 * index-to-byte table, or as UTF-8 when very long) and turns the positions back into bytes.
 * Finding, replacing and splitting rest on one search loop; whole-text matching and the search at
 * given starts drive the matcher themselves. ICU errors gather in a status that is checked before
 * anything is returned, and a failure throws away partial results.
 */
#include "base/IcuRegex.h"

#include <unicode/regex.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace orv {
namespace {

std::uint32_t icuFlags(std::uint32_t flags) {
  std::uint32_t out = 0;
  if (flags & IcuRegex::caseInsensitive)
    out |= UREGEX_CASE_INSENSITIVE;
  if (flags & IcuRegex::multiline)
    out |= UREGEX_MULTILINE;
  if (flags & IcuRegex::dotAll)
    out |= UREGEX_DOTALL;
  return out;
}

// Shared by both ways of compiling: failure is a null pointer, with the reason in `error` when the
// caller passed one. The length is checked first because ICU takes it as a 32-bit int, which the
// cast below could not hold for a longer pattern.
std::shared_ptr<const icu::RegexPattern> build(std::string_view pattern, std::uint32_t flags,
                                               std::string* error) {
  if (pattern.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    if (error)
      *error = "pattern too long";
    return nullptr;
  }
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError{};
  auto source = icu::UnicodeString::fromUTF8(
      icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size())));
  std::unique_ptr<icu::RegexPattern> compiled(
      icu::RegexPattern::compile(source, icuFlags(flags), parseError, status));
  if (U_FAILURE(status) || !compiled) {
    if (error)
      *error = std::string(u_errorName(status)) + " at offset " + std::to_string(parseError.offset);
    return nullptr;
  }
  return std::shared_ptr<const icu::RegexPattern>(std::move(compiled));
}

struct UTextCloser {
  void operator()(UText* t) const { utext_close(t); }
};

// The text as ICU's matcher reads it fastest: in UTF-16, held in one piece, so that it runs
// over the array instead of calling through a UText for every character. `byteAt` maps each
// UTF-16 index (and the end) back to its byte offset in the UTF-8 text; ill-formed bytes read
// as U+FFFD, as the UTF-8 UText reads them.
struct Utf16Input {
  icu::UnicodeString text;
  std::vector<std::size_t> byteAt;

  // Fills the buffer and the table in step, one entry per UTF-16 unit plus one for the end. A
  // character never takes more units than it has bytes, so length + 1 units are enough. For
  // characters of 1, 2 and 4 bytes the table is 0, 1, 3, 3, 7: both halves of the surrogate pair
  // point at the character's first byte, and 7 is the end, which a match may reach.
  explicit Utf16Input(std::string_view utf8) {
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    byteAt.reserve(utf8.size() + 1);
    UChar* out = text.getBuffer(length + 1);
    int32_t n = 0;
    for (int32_t i = 0; i < length;) {
      const int32_t start = i;
      UChar32 c;
      U8_NEXT(s, i, length, c);
      if (c < 0)
        c = 0xFFFD;
      if (c <= 0xFFFF) {
        out[n++] = static_cast<UChar>(c);
        byteAt.push_back(static_cast<std::size_t>(start));
      } else {
        out[n++] = U16_LEAD(c);
        out[n++] = U16_TRAIL(c);
        byteAt.push_back(static_cast<std::size_t>(start));
        byteAt.push_back(static_cast<std::size_t>(start));
      }
    }
    text.releaseBuffer(n);
    byteAt.push_back(utf8.size());
  }
  std::size_t byteOffset(int32_t index) const { return byteAt[static_cast<std::size_t>(index)]; }
};

// Texts this long stay in UTF-8 (their UTF-16 indexes could overflow).
constexpr std::size_t utf16Limit =
    static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 2);

// The text as a matcher reads it: in UTF-16 below `utf16Limit`, above it through a UTF-8 UText.
struct MatcherInput {
  std::optional<Utf16Input> wide;
  std::unique_ptr<UText, UTextCloser> utf8;

  MatcherInput(std::string_view text, UErrorCode& status) {
    if (text.size() < utf16Limit)
      wide.emplace(text);
    else
      utf8.reset(utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
  }
  // The matcher refers to this input without owning it, so the input has to live as long as the
  // matcher is used; callers declare it before the matcher.
  void attach(icu::RegexMatcher& m) const {
    if (wide)
      m.reset(wide->text);
    else
      m.reset(utf8.get());
  }
  std::size_t byteOffset(int64_t index) const {
    return wide ? wide->byteOffset(static_cast<int32_t>(index)) : static_cast<std::size_t>(index);
  }
};

// The match the matcher stands on, with its groups' byte ranges read through `offset` (a group
// that took no part is empty); none where ICU failed or the whole match has no range.
template <class Offset>
std::optional<RegexMatch> currentMatch(icu::RegexMatcher& m, int32_t groups, const Offset& offset,
                                       UErrorCode& status) {
  RegexMatch match;
  match.groups.reserve(static_cast<std::size_t>(groups) + 1);
  for (int32_t g = 0; g <= groups; ++g) {
    // ICU gives -1 for a group that took no part, as group 2 does when (a)|(b) matches "a".
    int64_t b = m.start64(g, status);
    int64_t e = m.end64(g, status);
    if (U_FAILURE(status) || b < 0 || e < b)
      match.groups.emplace_back(std::nullopt);
    else
      match.groups.emplace_back(TextRange{offset(b), offset(e)});
  }
  if (U_FAILURE(status) || !match.groups[0])
    return std::nullopt;
  match.range = *match.groups[0];
  return match;
}

} // namespace

IcuRegex IcuRegex::compile(std::string_view pattern, std::uint32_t flags) {
  std::string error;
  auto compiled = build(pattern, flags, &error);
  if (!compiled) {
    std::fprintf(stderr, "fixed regular expression does not compile (%s): %.*s\n", error.c_str(),
                 static_cast<int>(pattern.size()), pattern.data());
    std::abort();
  }
  return IcuRegex(std::move(compiled), 0);
}

std::optional<IcuRegex> IcuRegex::tryCompile(std::string_view pattern, std::uint32_t flags,
                                             std::string* error) {
  auto compiled = build(pattern, flags, error);
  if (!compiled)
    return std::nullopt;
  return IcuRegex(std::move(compiled), 0);
}

IcuRegex IcuRegex::withStepLimit(std::int32_t steps) const {
  return IcuRegex(pattern_, steps < 0 ? 0 : steps);
}

// The count is asked of a throwaway matcher; 0 means no groups, or that no matcher could be made.
std::size_t IcuRegex::groupCount() const {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> m(pattern_->matcher(status));
  return U_SUCCESS(status) ? static_cast<std::size_t>(m->groupCount()) : 0;
}

std::vector<RegexMatch> IcuRegex::search(std::string_view text, std::size_t maxMatches,
                                         bool* failed) const {
  if (failed)
    *failed = false;
  std::vector<RegexMatch> out;
  UErrorCode status = U_ZERO_ERROR;
  MatcherInput input(text, status);
  std::unique_ptr<icu::RegexMatcher> m(pattern_->matcher(status));
  if (U_FAILURE(status)) {
    if (failed)
      *failed = true;
    return out;
  }
  input.attach(*m);
  auto offset = [&](int64_t i) { return input.byteOffset(i); };
  if (stepLimit_ > 0)
    m->setTimeLimit(stepLimit_, status);
  const int32_t groups = m->groupCount();
  // find returns false both when no match is left and when ICU gives up, so `status` tells the two
  // apart after the loop. The size test comes first, so a single-match call does not search on
  // after its match.
  while (out.size() < maxMatches && m->find(status)) {
    std::optional<RegexMatch> match = currentMatch(*m, groups, offset, status);
    if (!match)
      break;
    out.push_back(std::move(*match));
  }
  if (U_FAILURE(status)) { // step limit, stack limit: give up entirely
    if (failed)
      *failed = true;
    out.clear();
  }
  return out;
}

// Walks the starts as a left-to-right search would: a start inside an earlier match is passed
// over, the others are settled by `decide` or by an attempt anchored there. A text too long for
// UTF-16 goes to a full search that looks at neither the starts nor `decide`, so the two ways
// agree only while no match can start elsewhere.
std::vector<RegexMatch> IcuRegex::findAllStartingAt(std::string_view text,
                                                    const std::vector<std::size_t>& starts,
                                                    const StartDecider& decide,
                                                    bool* failed) const {
  if (failed)
    *failed = false;
  std::vector<RegexMatch> out;
  if (starts.empty())
    return out;
  if (text.size() >= utf16Limit)
    return findAll(text, failed);
  UErrorCode status = U_ZERO_ERROR;
  std::optional<Utf16Input> wide; // made when the expression is first needed
  std::unique_ptr<icu::RegexMatcher> m;
  int32_t groups = 0;
  std::size_t resume = 0; // where findAll's next search would begin
  for (std::size_t byte : starts) {
    if (byte > text.size())
      break;
    if (byte < resume)
      continue;
    StartDecision decision = decide ? decide(byte) : StartDecision{};
    if (decision.kind == StartDecision::none)
      continue;
    if (decision.kind == StartDecision::unknown) {
      // The UTF-16 copy and the matcher are made once, at the first unknown start, and serve the
      // later ones too.
      if (!wide) {
        wide.emplace(text);
        m.reset(pattern_->matcher(wide->text, status));
        if (U_FAILURE(status))
          break;
        if (stepLimit_ > 0)
          m->setTimeLimit(stepLimit_, status);
        groups = m->groupCount();
      }
      // The table never falls, so a binary search turns the byte offset into a UTF-16 index; of
      // the two equal entries of a surrogate pair it finds the first, the lead unit.
      auto at = std::lower_bound(wide->byteAt.begin(), wide->byteAt.end(), byte);
      const auto index = static_cast<int64_t>(at - wide->byteAt.begin());
      // lookingAt makes the match begin at this index but lets it end anywhere; find would run on
      // to later positions.
      const bool found = m->lookingAt(index, status);
      if (U_FAILURE(status))
        break;
      if (!found)
        continue;
      std::optional<RegexMatch> match = currentMatch(
          *m, groups, [&](int64_t i) { return wide->byteOffset(static_cast<int32_t>(i)); }, status);
      if (!match)
        break;
      decision.found = std::move(*match);
    }
    // After an empty match the search moves on by one character.
    const std::size_t end = decision.found.range.end;
    // A match over bytes 4 to 9 sets `resume` to 9, so a start at 7 is skipped and one at 9 is
    // tried. An empty match at 5 sets it to 6, so the same start given twice yields one match.
    resume = end > byte ? end : byte + 1;
    out.push_back(std::move(decision.found));
  }
  // Matches that `decide` had settled are dropped too: a failed search reports nothing rather than
  // a partial list.
  if (U_FAILURE(status)) {
    if (failed)
      *failed = true;
    out.clear();
  }
  return out;
}

std::vector<RegexMatch> IcuRegex::findAll(std::string_view text, bool* failed) const {
  return search(text, std::numeric_limits<std::size_t>::max(), failed);
}

std::optional<RegexMatch> IcuRegex::firstMatch(std::string_view text, bool* failed) const {
  auto found = search(text, 1, failed);
  if (found.empty())
    return std::nullopt;
  return std::move(found.front());
}

bool IcuRegex::matchesIn(std::string_view text, bool* failed) const {
  return firstMatch(text, failed).has_value();
}

// Asks ICU for a whole match instead of comparing a found range with the text: on "ab", a search
// with a|ab stops at "a", while matches goes back and takes the second choice to reach the end.
bool IcuRegex::matchesWhole(std::string_view text, bool* failed) const {
  if (failed)
    *failed = false;
  UErrorCode status = U_ZERO_ERROR;
  MatcherInput input(text, status);
  std::unique_ptr<icu::RegexMatcher> m(pattern_->matcher(status));
  if (U_FAILURE(status)) {
    if (failed)
      *failed = true;
    return false;
  }
  input.attach(*m);
  if (stepLimit_ > 0)
    m->setTimeLimit(stepLimit_, status);
  bool whole = m->matches(status);
  if (U_FAILURE(status)) {
    if (failed)
      *failed = true;
    return false;
  }
  return whole;
}

std::string IcuRegex::replaceAll(std::string_view text, const Replacer& replacer,
                                 bool* failed) const {
  // A failed search also comes back empty, so the text is then returned as it was, and `failed`
  // tells the two cases apart.
  auto matches = findAll(text, failed);
  if (matches.empty())
    return std::string(text);
  // Ranges from one search never overlap: building forward gives what replacing from the last
  // range to the first gives.
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  for (const auto& m : matches) {
    out.append(text.substr(at, m.range.begin - at));
    out.append(replacer(m, text));
    at = m.range.end;
  }
  out.append(text.substr(at));
  return out;
}

std::string IcuRegex::replaceAll(std::string_view text, std::string_view replacementTemplate,
                                 bool* failed) const {
  return replaceAll(
      text,
      [&](const RegexMatch& m, std::string_view t) {
        return expandTemplate(replacementTemplate, m, t);
      },
      failed);
}

std::string IcuRegex::replaceFirst(std::string_view text, std::string_view replacementTemplate,
                                   bool* failed) const {
  auto m = firstMatch(text, failed);
  if (!m)
    return std::string(text);
  std::string out(text.substr(0, m->range.begin));
  out += expandTemplate(replacementTemplate, *m, text);
  out.append(text.substr(m->range.end));
  return out;
}

// Gives one piece more than there are matches: splitting "a,b," at commas gives "a", "b" and "".
// With no match, or after a failed search, the single piece is the whole text. The pieces are
// views and last only as long as the caller's text.
std::vector<std::string_view> IcuRegex::split(std::string_view text, bool* failed) const {
  std::vector<std::string_view> pieces;
  std::size_t at = 0;
  for (const auto& m : findAll(text, failed)) {
    pieces.push_back(text.substr(at, m.range.begin - at));
    at = m.range.end;
  }
  pieces.push_back(text.substr(at));
  return pieces;
}

std::string IcuRegex::escape(std::string_view literal) {
  std::string out;
  out.reserve(literal.size() * 2);
  for (char c : literal) {
    // The unsigned value keeps bytes of 0x80 and up out of the test, so multi-byte UTF-8
    // characters are copied unbroken; "a.b c" becomes "a\.b c".
    auto u = static_cast<unsigned char>(c);
    // Every ASCII character that is neither a letter, a digit nor a blank is quoted; quoting
    // such a character is always a literal in ICU's syntax.
    if (u < 0x80 && !std::isalnum(u) && c != ' ')
      out += '\\';
    out += c;
  }
  return out;
}

// Quotes just the two characters that expandTemplate treats specially: "$5" becomes "\$5", which
// expands back to "$5" instead of naming group 5.
std::string IcuRegex::escapeTemplate(std::string_view literal) {
  std::string out;
  out.reserve(literal.size());
  for (char c : literal) {
    if (c == '$' || c == '\\')
      out += '\\';
    out += c;
  }
  return out;
}

std::string IcuRegex::expandTemplate(std::string_view tpl, const RegexMatch& match,
                                     std::string_view text) {
  std::string out;
  out.reserve(tpl.size());
  const std::size_t groupCount = match.groups.empty() ? 0 : match.groups.size() - 1;
  for (std::size_t i = 0; i < tpl.size(); ++i) {
    char c = tpl[i];
    // A backslash at the very end has nothing to quote and is copied as it is.
    if (c == '\\' && i + 1 < tpl.size()) {
      out += tpl[++i];
      continue;
    }
    if (c == '$' && i + 1 < tpl.size() && std::isdigit(static_cast<unsigned char>(tpl[i + 1]))) {
      // As in ICU: the group number takes digits while it still names an existing group.
      std::size_t n = static_cast<std::size_t>(tpl[++i] - '0');
      // With 3 groups, "$12" reads 1, sees that 12 is above 3 and stops: group 1 followed by a
      // plain "2". With 12 groups it names group 12.
      while (i + 1 < tpl.size() && std::isdigit(static_cast<unsigned char>(tpl[i + 1]))) {
        std::size_t next = n * 10 + static_cast<std::size_t>(tpl[i + 1] - '0');
        if (next > groupCount)
          break;
        n = next;
        ++i;
      }
      out.append(match.group(text, n));
      continue;
    }
    out += c;
  }
  return out;
}

} // namespace orv
