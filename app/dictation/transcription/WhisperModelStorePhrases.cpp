#include "app/dictation/transcription/WhisperModelStore.h"

#include "base/CharacterClass.h"
#include "base/TextFolding.h"
#include "base/TextTrim.h"
#include "base/Utf8.h"

#include <cctype>
#include <unicode/uchar.h>

namespace orv {
namespace {

bool isSentenceEnd(char c) {
  return c == '.' || c == '!' || c == '?';
}

std::string_view trimmed(std::string_view text) {
  return TextTrim::whitespace(text);
}

} // namespace

const std::set<std::string>& WhisperModelStore::phantomPhrases() {
  static const std::set<std::string> phrases{
      "thank you",
      "thank you very much",
      "thank you so much",
      "thanks",
      "thanks very much",
      "thanks so much",
      "thank you for watching",
      "thanks for watching",
      "thank you for listening",
      "thanks for listening",
      "thank you for watching and see you next time",
      "please subscribe",
      "like and subscribe",
      "you",
      // The credit line of a volunteer subtitling site: "Subtitles by the Amara.org community".
      "subtitles by the amaraorg community",
  };
  return phrases;
}

std::optional<size_t> WhisperModelStore::lastClause(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && isSentenceEnd(text[end - 1]))
    --end;
  if (end == 0)
    return std::nullopt; // empty, or only sentence ends
  size_t start = end;
  while (start > 0) {
    char c = text[start - 1];
    // A full stop inside a word ("Amara.org", "2.5") does not end a clause; otherwise the
    // credit line of the subtitling site could never be recognised.
    bool insideWord = c == '.' && start < end && std::isalnum((unsigned char)text[start]);
    if ((isSentenceEnd(c) && !insideWord) || c == ',' || c == '\n' || c == '\r')
      break;
    --start;
  }
  return start;
}

std::string WhisperModelStore::phantomKey(std::string_view clause) {
  std::string kept;
  Utf8::forEach(TextFolding::lowercased(clause), [&](char32_t c) {
    if (CharacterClass::isWhitespace(c))
      kept += ' ';
    else if (u_isalpha(UChar32(c)))
      Utf8::append(kept, c);
  });
  std::string key;
  size_t at = 0;
  while (at < kept.size()) {
    size_t next = kept.find(' ', at);
    if (next == std::string::npos)
      next = kept.size();
    if (next > at) {
      if (!key.empty())
        key += ' ';
      key.append(kept, at, next - at);
    }
    at = next + 1;
  }
  return key;
}

std::string WhisperModelStore::stripPhantomPhrases(std::string_view input) {
  std::string text(trimmed(input));
  for (;;) {
    auto start = lastClause(text);
    if (!start || !phantomPhrases().count(phantomKey(std::string_view(text).substr(*start))))
      return text;
    text = std::string(trimmed(std::string_view(text).substr(0, *start)));
    // A clause cut after a comma leaves the sentence open: close it.
    while (!text.empty() && (text.back() == ',' || text.back() == ';' || text.back() == ':')) {
      text.pop_back();
      text = std::string(trimmed(text));
      if (!text.empty()) {
        text += '.';
        break;
      }
    }
  }
}

} // namespace orv
