#include "app/styles/FirstUseStyle.h"

#include "app/styles/text/PersonStyleHabits.h"
#include "base/UnicodeText.h"
#include "platform/hotkeys/HotkeyNames.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <set>

namespace orv::FirstUseStyle {

namespace {

// Code-point order after canonical composition, so that one text typed two ways sorts as one.
std::string canonical(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status))
    return text;
  icu::UnicodeString normal = nfc->normalize(icu::UnicodeString::fromUTF8(text), status);
  if (U_FAILURE(status))
    return text;
  std::string out;
  normal.toUTF8String(out);
  return out;
}

std::set<std::string> storedSet(const char* key, const SettingsStore& defaults) {
  std::set<std::string> set;
  for (const auto& entry : defaults.stringList(key).value_or(std::vector<std::string>{}))
    set.insert(canonical(entry));
  return set;
}

bool holdsAny(const char* key, const std::vector<std::string>& keys,
              const SettingsStore& defaults) {
  if (keys.empty())
    return false;
  const auto set = storedSet(key, defaults);
  return std::any_of(keys.begin(), keys.end(),
                     [&](const std::string& k) { return set.contains(canonical(k)); });
}

void addKeys(const char* key, const std::vector<std::string>& keys, SettingsStore& defaults) {
  std::vector<std::string> fresh;
  for (const auto& k : keys)
    if (!k.empty())
      fresh.push_back(k);
  if (fresh.empty())
    return;
  auto set = storedSet(key, defaults);
  for (const auto& k : fresh)
    set.insert(canonical(k));
  // UTF-8 byte order is code-point order.
  defaults.set(key, std::vector<std::string>(set.begin(), set.end()));
}

// Pieces between single spaces, empty pieces dropped.
std::vector<std::string> spaceWords(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos)
      end = text.size();
    if (end > start)
      words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// Runs of characters that are not white space or line breaks.
size_t wordCount(const std::string& text) {
  const icu::UnicodeString u = UnicodeText::u16(text);
  size_t count = 0;
  bool inWord = false;
  for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1)) {
    const bool space = UnicodeText::isWhitespaceOrNewline(u.char32At(i));
    if (!space && !inWord)
      ++count;
    inWord = !space;
  }
  return count;
}

bool isPunctuationOrSpace(UChar32 c) {
  return u_ispunct(c) || UnicodeText::isWhitespaceOrNewline(c);
}

std::string trimmedPunctuationAndSpace(const std::string& text) {
  const icu::UnicodeString u = UnicodeText::u16(text);
  int32_t start = 0;
  int32_t end = u.length();
  while (start < end && isPunctuationOrSpace(u.char32At(start)))
    start = u.moveIndex32(start, 1);
  while (end > start) {
    const int32_t previous = u.moveIndex32(end, -1);
    if (!isPunctuationOrSpace(u.char32At(previous)))
      break;
    end = previous;
  }
  return UnicodeText::u8(UnicodeText::substring(u, start, end));
}

// Lowercased, then trimmed of punctuation and white space.
std::string bare(const std::string& line) {
  return trimmedPunctuationAndSpace(UnicodeText::lowercased(line));
}

std::vector<std::string> paragraphs(const std::string& sample) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= sample.size()) {
    size_t end = sample.find("\n\n", start);
    if (end == std::string::npos)
      end = sample.size();
    std::string piece =
        UnicodeText::trimmedWhitespaceAndNewlines(sample.substr(start, end - start));
    if (!piece.empty())
      out.push_back(std::move(piece));
    if (end == sample.size())
      break;
    start = end + 2;
  }
  return out;
}

std::string replacedCRLF(std::string text) {
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
    text.replace(at, 2, "\n");
  return text;
}

} // namespace

std::string phrase(PasteKind kind) {
  switch (kind) {
  case PasteKind::email:
    return "an email you wrote";
  case PasteKind::message:
    return "a message you wrote";
  case PasteKind::other:
    break;
  }
  return "something you wrote";
}

std::string pasteHint(PasteKind kind) {
  return HotkeyNames::current().paste() + " to paste " + phrase(kind);
}

const std::vector<std::string>& codingPrefixes() {
  static const std::vector<std::string> prefixes{"com.apple.Terminal",
                                                 "com.googlecode.iterm2",
                                                 "com.mitchellh.ghostty",
                                                 "dev.warp.Warp",
                                                 "net.kovidgoyal.kitty",
                                                 "org.alacritty",
                                                 "io.alacritty",
                                                 "com.github.wez.wezterm",
                                                 "co.zeit.hyper",
                                                 "com.microsoft.VSCode",
                                                 "com.todesktop.230313mzl4w4u92",
                                                 "com.exafunction.windsurf",
                                                 "dev.zed.Zed",
                                                 "com.apple.dt.Xcode"};
  return prefixes;
}

bool isCodingTarget(const std::optional<std::string>& bundleIdentifier,
                    const std::optional<std::string>& summary) {
  if (summary && *summary == "Task prompt")
    return true;
  if (!bundleIdentifier || bundleIdentifier->empty())
    return false;
  return std::any_of(
      codingPrefixes().begin(), codingPrefixes().end(),
      [&](const std::string& prefix) { return bundleIdentifier->starts_with(prefix); });
}

bool wasAsked(const std::vector<std::string>& keys, const SettingsStore& defaults) {
  return holdsAny(askedKey, keys, defaults);
}

bool hasExplicitPick(const std::vector<std::string>& keys, const SettingsStore& defaults) {
  return holdsAny(explicitPicksKey, keys, defaults);
}

void markAsked(const std::vector<std::string>& keys, SettingsStore& defaults) {
  addKeys(askedKey, keys, defaults);
}

void markExplicitPick(const std::vector<std::string>& keys, SettingsStore& defaults) {
  addKeys(explicitPicksKey, keys, defaults);
}

void rememberApp(const std::string& key, const std::string& name, SettingsStore& defaults) {
  if (key.empty())
    return;
  SettingsStore::Dictionary record =
      defaults.dictionary(appsKey).value_or(SettingsStore::Dictionary{});
  const bool allStrings = record.entries.is_object() &&
                          std::all_of(record.entries.begin(), record.entries.end(),
                                      [](const auto& value) { return value.is_string(); });
  if (!allStrings)
    record.entries = nlohmann::json::object();
  record.entries[key] = name;
  defaults.set(appsKey, record);
}

std::vector<std::string> chips(const std::vector<std::string>& samples, const std::string& name) {
  std::vector<std::string> cleaned;
  for (const auto& sample : samples) {
    std::string text = UnicodeText::trimmedWhitespaceAndNewlines(replacedCRLF(sample));
    if (!text.empty())
      cleaned.push_back(std::move(text));
  }
  if (cleaned.empty())
    return {};
  const PersonStyleHabits habits = PersonStyleHabits::learn(cleaned, name);
  std::vector<std::string> out;
  if (auto line = opener(cleaned))
    out.push_back("Opens \u201C" + *line + "\u201D");
  if (auto shape = shapeChip(cleaned, habits.linePerThought))
    out.push_back(*shape);
  for (const auto& sample : cleaned) {
    if (auto text = signOff(sample)) {
      out.push_back("Ends \u201C" + *text + "\u201D");
      break;
    }
  }
  if (habits.emojis.empty()) {
    out.push_back("No emojis");
  } else {
    std::string used = "Uses emojis ";
    for (size_t i = 0; i < habits.emojis.size() && i < 3; ++i)
      used += habits.emojis[i];
    out.push_back(used);
  }
  if (habits.ukSpelling)
    out.push_back("British spelling");
  if (out.size() <= 4) {
    size_t marks = 0;
    for (const auto& sample : cleaned)
      marks += size_t(std::count(sample.begin(), sample.end(), '!'));
    if (marks >= 2)
      out.push_back("Uses exclamation marks");
  }
  if (out.size() > 5)
    out.resize(5);
  return out;
}

std::optional<std::string> opener(const std::vector<std::string>& samples) {
  for (const auto& sample : samples) {
    const auto lines = PersonStyleHabits::lines(sample);
    if (lines.empty())
      continue;
    const std::string& line = lines.front();
    if (spaceWords(line).size() > 8)
      continue;
    if (PersonStyleHabits::greetingPattern().matchesIn(line) &&
        UnicodeText::graphemeCount(line) <= 40)
      return line;
  }
  return std::nullopt;
}

std::optional<std::string> shapeChip(const std::vector<std::string>& samples, bool linePerThought) {
  bool multiParagraph = false;
  std::vector<size_t> longCounts;
  for (const auto& sample : samples) {
    const auto pieces = paragraphs(sample);
    size_t longEnough = 0;
    for (const auto& piece : pieces) {
      const size_t words = wordCount(piece);
      if (words > 4) {
        ++longEnough;
        longCounts.push_back(words);
      }
    }
    if (pieces.size() >= 3 || longEnough >= 2)
      multiParagraph = true;
  }
  if (multiParagraph && !longCounts.empty()) {
    double total = 0;
    for (size_t count : longCounts)
      total += double(count);
    const double average = total / double(longCounts.size());
    if (average <= 45)
      return "Short paragraphs";
    if (average >= 80)
      return "Long paragraphs";
    return std::nullopt;
  }
  if (linePerThought)
    return "One thought per line";
  size_t most = 0;
  for (const auto& sample : samples)
    most = std::max(most, wordCount(sample));
  if (most <= 30)
    return "Short and to the point";
  return std::nullopt;
}

std::optional<std::string> signOff(const std::string& sample) {
  const auto lines = PersonStyleHabits::lines(sample);
  if (lines.size() < 2)
    return std::nullopt;
  const std::string& last = lines[lines.size() - 1];
  const std::string& before = lines[lines.size() - 2];
  const auto& phrases = PersonStyleHabits::signOffWords();
  if (phrases.contains(bare(before)) && looksLikeName(last))
    return before + " " + last;
  const std::string lastBare = bare(last);
  if (phrases.contains(lastBare))
    return last;
  if (spaceWords(last).size() <= 4 && UnicodeText::graphemeCount(last) <= 40) {
    for (const auto& phrase : phrases)
      if (lastBare.starts_with(phrase + " ") || lastBare.starts_with(phrase + ","))
        return last;
  }
  return std::nullopt;
}

bool looksLikeName(const std::string& line) {
  const std::string trimmed = trimmedPunctuationAndSpace(line);
  const auto words = spaceWords(trimmed);
  if (words.empty() || words.size() > 2 || UnicodeText::graphemeCount(trimmed) > 25)
    return false;
  for (const auto& word : words) {
    const icu::UnicodeString u = UnicodeText::u16(word);
    if (!u_isupper(u.char32At(0)))
      return false;
    for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1)) {
      const UChar32 c = u.char32At(i);
      if (!u_isalpha(c) && c != '-' && c != '\'')
        return false;
    }
  }
  return true;
}

} // namespace orv::FirstUseStyle
