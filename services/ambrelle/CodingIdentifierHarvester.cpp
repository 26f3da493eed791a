#include "services/ambrelle/CodingIdentifierHarvester.h"

#include "base/Graphemes.h"
#include "base/IcuRegex.h"
#include "base/TextTrim.h"
#include "base/UnicodeText.h"
#include "base/Utf8.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <map>

#include <unicode/uchar.h>

namespace orv {
namespace {

constexpr std::size_t kTextWindow = 12000;    // characters of the joined text; units of a field
constexpr std::int64_t kWholeReadCap = 50000; // UTF-16 units
constexpr std::size_t kLongestWholePath = 40;
std::atomic<bool> harvested{false};

// Hyphen, underscore, full stop, colon, comma, semicolon, quotes, grave accent and brackets.
constexpr std::u32string_view kIdentifierTrimSet = U"-_.:,;'\"`()[]{}<>";

// The published starts of key and token formats, lower-cased: Stripe secret and publishable
// keys (underscore and hyphen forms), GitHub classic, OAuth and fine-grained tokens, Slack
// tokens, a JSON Web Token's header, AWS access key ids, Stripe restricted keys and webhook
// secrets.
constexpr std::array<std::string_view, 12> kSecretPrefixes = {
    "sk_", "pk_", "sk-", "pk-", "ghp_", "gho_", "github_pat", "xox", "eyj", "akia", "rk_", "whsec"};

const IcuRegex& tokenPattern() {
  static const IcuRegex pattern =
      IcuRegex::compile(R"([~.]?[A-Za-z_][A-Za-z0-9_.\-/]*[A-Za-z0-9_])");
  return pattern;
}

struct IdentifierShapes {
  IcuRegex fourDigits = IcuRegex::compile("[0-9]{4,}");
  IcuRegex hexadecimal = IcuRegex::compile("^[0-9a-f]{7,}$");
  std::array<IcuRegex, 6> accepted = {
      IcuRegex::compile(R"(^[A-Za-z0-9_~-][A-Za-z0-9_.~-]*\.[A-Za-z][A-Za-z0-9]{0,11}$)"),
      IcuRegex::compile("^[a-z]+[A-Z][A-Za-z0-9]*$"),
      IcuRegex::compile("^[A-Z][a-z0-9]+[A-Z][A-Za-z0-9]*$"),
      IcuRegex::compile("^[A-Za-z][A-Za-z0-9]*(_[A-Za-z0-9]+)+$"),
      IcuRegex::compile("^[a-z][a-z0-9]*(-[a-z0-9]+)+$"),
      IcuRegex::compile(R"(^\.[a-z][a-z0-9_.-]*$)"),
  };
};

const IdentifierShapes& identifierShapes() {
  static const IdentifierShapes shapes;
  return shapes;
}

// The pieces between any of `separators`, empty pieces dropped.
std::vector<std::string_view> piecesOf(std::string_view word, std::string_view separators) {
  std::vector<std::string_view> pieces;
  size_t from = 0;
  while (from <= word.size()) {
    const size_t at = std::min(word.find_first_of(separators, from), word.size());
    if (at > from)
      pieces.push_back(word.substr(from, at - from));
    from = at + 1;
  }
  return pieces;
}

template <class Test> size_t countCodePoints(std::string_view word, Test test) {
  size_t count = 0;
  Utf8::forEach(word, [&](char32_t c) { count += test(UChar32(c)) ? 1 : 0; });
  return count;
}

// UTF-16 units of UTF-8 text.
std::int64_t utf16Length(std::string_view text) {
  std::int64_t units = 0;
  Utf8::forEach(text, [&](char32_t c) { units += c > 0xFFFF ? 2 : 1; });
  return units;
}

// The last `units` UTF-16 units of the text, never cutting a code point in two.
std::string_view lastUtf16Units(std::string_view text, std::int64_t units) {
  std::int64_t total = utf16Length(text);
  size_t offset = 0;
  while (total > units && offset < text.size()) {
    const size_t before = offset;
    const auto c = Utf8::next(text, offset);
    if (!c)
      offset = before + 1;
    total -= c && *c > 0xFFFF ? 2 : 1;
  }
  return text.substr(offset);
}

bool isRegexSpace(char32_t c) {
  if (c == '\t' || c == '\n' || c == '\f' || c == '\r')
    return true;
  const auto type = u_charType(UChar32(c));
  return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Where, in a run of non-space characters, the first URL or e-mail address of the pattern
// "[A-Za-z][A-Za-z0-9+.-]*://\S+|\S+@\S+" starts (both forms reach the run's end); none.
std::optional<size_t> urlOrEmailStart(std::string_view run) {
  const size_t at = run.find('@', 1);
  if (at != std::string_view::npos && at + 1 < run.size())
    return 0;
  auto inScheme = [](char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '.' || c == '-';
  };
  size_t schemeFrom = 0; // where the run of scheme characters before `k` starts
  for (size_t k = 0; k + 3 < run.size(); ++k) {
    if (!inScheme(run[k])) {
      if (run.compare(k, 3, "://") == 0)
        for (size_t p = schemeFrom; p < k; ++p)
          if (isAsciiLetter(run[p]))
            return p;
      schemeFrom = k + 1;
    }
  }
  return std::nullopt;
}

} // namespace

std::string CodingIdentifierHarvester::withoutURLsAndEmails(std::string_view text) {
  std::string out;
  size_t offset = 0, runStart = 0;
  auto endRun = [&](size_t runEnd) {
    const std::string_view run = text.substr(runStart, runEnd - runStart);
    if (const auto start = urlOrEmailStart(run))
      out.append(run.substr(0, *start)).append(" ");
    else
      out.append(run);
  };
  while (offset < text.size()) {
    const size_t before = offset;
    const auto c = Utf8::next(text, offset);
    if (!c) {
      offset = before + 1;
      continue;
    }
    if (isRegexSpace(*c)) {
      endRun(before);
      out.append(text.substr(before, offset - before));
      runStart = offset;
    }
  }
  endRun(text.size());
  return out;
}

bool CodingIdentifierHarvester::hasHarvested() {
  return harvested;
}

bool CodingIdentifierHarvester::looksLikeSecret(std::string_view word) {
  const std::string lower = UnicodeText::lowercased(word);
  for (std::string_view prefix : kSecretPrefixes)
    if (lower.rfind(prefix, 0) == 0)
      return true;
  return Graphemes::count(word) >= 16 && countCodePoints(word, u_isupper) > 0 &&
         countCodePoints(word, u_islower) > 0 &&
         countCodePoints(word, [](UChar32 c) {
           return u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
         }) >= 3;
}

bool CodingIdentifierHarvester::isIdentifierLike(std::string_view word) {
  const size_t length = Graphemes::count(word);
  if (length < 3 || length > 50 || word.find("://") != std::string_view::npos ||
      word.rfind("--", 0) == 0 || word.find('@') != std::string_view::npos)
    return false;
  if (countCodePoints(word, u_isalpha) < 2)
    return false;
  const IdentifierShapes& shapes = identifierShapes();
  if (shapes.fourDigits.matchesIn(word))
    return false;
  const auto pieces = piecesOf(word, "/._-");
  if (std::any_of(pieces.begin(), pieces.end(),
                  [](std::string_view piece) { return Graphemes::count(piece) >= 25; }))
    return false;
  if (shapes.hexadecimal.matchesIn(word) || looksLikeSecret(word))
    return false;
  if (word.find('/') != std::string_view::npos && pieces.size() >= 2)
    return true; // a path
  return std::any_of(shapes.accepted.begin(), shapes.accepted.end(),
                     [&](const IcuRegex& shape) { return shape.matchesIn(word); });
}

std::vector<std::string> CodingIdentifierHarvester::identifiers(std::string_view text,
                                                                std::size_t limit) {
  if (text.empty() || limit == 0)
    return {};
  const std::string stripped = withoutURLsAndEmails(Graphemes::suffix(text, kTextWindow));
  std::map<std::string, std::pair<int, long>, std::less<>> seen; // word -> count, last ordinal
  long ordinal = 0;
  auto record = [&](std::string_view candidate) {
    const std::string_view word = TextTrim::characters(candidate, kIdentifierTrimSet);
    if (!isIdentifierLike(word))
      return;
    auto& [count, last] = seen[std::string(word)];
    ++count;
    last = ordinal++;
  };
  for (const RegexMatch& match : tokenPattern().findAll(stripped)) {
    const std::string_view token = match.matched(stripped);
    if (token.find('/') == std::string_view::npos) {
      record(token);
      continue;
    }
    if (Graphemes::count(token) <= kLongestWholePath)
      record(token);
    if (const auto pieces = piecesOf(token, "/"); !pieces.empty())
      record(pieces.back());
  }
  std::vector<std::pair<std::string, std::pair<int, long>>> ranked(seen.begin(), seen.end());
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.second.first != b.second.first ? a.second.first > b.second.first
                                            : a.second.second > b.second.second;
  });
  std::vector<std::string> words;
  for (size_t i = 0; i < ranked.size() && i < limit; ++i)
    words.push_back(std::move(ranked[i].first));
  return words;
}

AccessibilityElementRef CodingIdentifierHarvester::focusedElement(Accessibility& accessibility,
                                                                  int processIdentifier) {
  AccessibilityElementRef element = accessibility.focusedUIElement();
  if (!element || accessibility.processIdentifier(*element) != processIdentifier)
    return nullptr;
  return element;
}

bool CodingIdentifierHarvester::isSecure(Accessibility& accessibility,
                                         const AccessibilityElement& element) {
  return accessibility.role(element) == AccessibilityRole::passwordText;
}

std::string CodingIdentifierHarvester::readText(Accessibility& accessibility,
                                                const AccessibilityElement& element) {
  // The layer counts code points; the window and the cap count UTF-16 units, which are at
  // least as many: the last 12,000 code points hold the last 12,000 units.
  const std::optional<std::int64_t> count = accessibility.characterCount(element);
  if (count && *count >= 1) {
    const std::int64_t window = std::int64_t(kTextWindow);
    if (auto end =
            accessibility.textRange(element, std::max<std::int64_t>(0, *count - window), *count))
      return std::string(lastUtf16Units(*end, window));
    if (*count > kWholeReadCap)
      return {};
  }
  const std::optional<std::string> value = accessibility.text(element);
  if (!value || utf16Length(*value) > kWholeReadCap)
    return {};
  return std::string(Graphemes::suffix(*value, kTextWindow));
}

std::vector<std::string> CodingIdentifierHarvester::harvest(Accessibility& accessibility,
                                                            int processIdentifier) {
  if (!accessibility.isTrusted())
    return {};
  harvested = true;
  std::string text;
  accessibility.withRequestTimeout(kRequestTimeout, [&] {
    // The layer cannot tell an untitled window from an empty title: neither adds a line.
    if (AccessibilityElementRef window = accessibility.focusedWindow(processIdentifier))
      if (auto title = accessibility.name(*window); title && !title->empty())
        text += *title + "\n";
    AccessibilityElementRef field = focusedElement(accessibility, processIdentifier);
    if (field && !isSecure(accessibility, *field))
      text += readText(accessibility, *field);
  });
  return identifiers(text, kResultLimit);
}

} // namespace orv
