/*
 * Turns RTF into UTF-8 text in one forward pass. run() reads a byte at a time, sends backslash
 * sequences to control() and keeps a stack of groups whose settings end with their closing brace.
 * Text, escapes and named marks all end in character(), which alone writes output and decides
 * whether a character is dropped. Line breaks in the source are not text; paragraph and line
 * control words make the new lines.
 */
#include "platform/documents/RtfReader.h"

#include "base/Utf8.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

namespace orv {
namespace {

// Windows-1252 in 0x80-0x9F; the rest of the upper half is Latin-1.
char32_t windows1252(unsigned char byte) {
  // Bytes with no character of their own, such as 0x81, become U+FFFD. Byte 0x93 is entry 0x13 of
  // the table, the left double quote U+201C.
  static const char32_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  return byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char32_t(byte);
}

// Control words that leave the rest of their group out of the text. A field's instruction
// (fldinst) is listed but its result is not, so the words a reader sees in a field stay.
const std::set<std::string_view>& skippedDestinations() {
  static const std::set<std::string_view> names = {"fonttbl",
                                                   "colortbl",
                                                   "stylesheet",
                                                   "info",
                                                   "pict",
                                                   "header",
                                                   "headerl",
                                                   "headerr",
                                                   "headerf",
                                                   "footer",
                                                   "footerl",
                                                   "footerr",
                                                   "footerf",
                                                   "object",
                                                   "themedata",
                                                   "colorschememapping",
                                                   "latentstyles",
                                                   "datastore",
                                                   "xmlnstbl",
                                                   "listtable",
                                                   "listoverridetable",
                                                   "rsidtbl",
                                                   "generator",
                                                   "filetbl",
                                                   "revtbl",
                                                   "fldinst",
                                                   "bkmkstart",
                                                   "bkmkend",
                                                   "footnote",
                                                   "annotation",
                                                   "pgdsctbl"};
  return names;
}

class RtfParser {
public:
  explicit RtfParser(std::string_view rtf) : in_(rtf) {}

  std::string run() {
    while (pos_ < in_.size() && !done_) {
      const char c = in_[pos_++];
      if (c == '{') {
        // The new group starts with its parent's settings, so what is nested in a skipped group is
        // skipped too, and the closing brace brings the parent's settings back.
        groups_.push_back(groups_.back());
      } else if (c == '}') {
        groups_.pop_back();
        // Closing the root group ends the parse at once: bytes after it are ignored, and
        // groups_.back() is not called on an empty stack.
        done_ = groups_.empty();
      } else if (c == '\\') {
        control();
      } else if (c != '\r' && c != '\n') {
        character(windows1252(static_cast<unsigned char>(c)));
      }
    }
    return out_;
  }

private:
  struct Group {
    bool skip = false;
    int unicodeSkip = 1; // fallback characters after "\uN"
  };

  void character(char32_t c) {
    // Fallback is used up before the skip test, so it is counted in skipped groups as well.
    if (pendingFallback_ > 0) {
      --pendingFallback_;
      return;
    }
    if (!groups_.back().skip)
      Utf8::append(out_, c);
  }

  void control() {
    if (pos_ >= in_.size())
      return;
    const char c = in_[pos_];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++pos_;
      symbol(c);
      return;
    }
    std::string_view word;
    const size_t start = pos_;
    while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_])) &&
           pos_ - start < 32)
      ++pos_;
    word = in_.substr(start, pos_ - start);
    std::optional<long> parameter;
    const size_t numberStart = pos_;
    if (pos_ < in_.size() && in_[pos_] == '-')
      ++pos_;
    while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_])) &&
           pos_ - numberStart < 10)
      ++pos_;
    if (pos_ > numberStart && std::isdigit(static_cast<unsigned char>(in_[pos_ - 1])))
      parameter = std::stol(std::string(in_.substr(numberStart, pos_ - numberStart)));
    // One space after a control word belongs to the word; a second one is text.
    if (pos_ < in_.size() && in_[pos_] == ' ')
      ++pos_;
    controlWord(word, parameter);
  }

  void symbol(char c) {
    switch (c) {
    case '\\':
    case '{':
    case '}':
      return character(char32_t(c));
    case '~':
      return character(0xA0);
    case '_':
      return character(0x2011);
    case '*':
      // Marks a destination that readers may ignore if they do not know it. Here its group is
      // dropped in any case.
      groups_.back().skip = true;
      return;
    case '\'': {
      if (pos_ + 2 > in_.size())
        return;
      const std::string hex(in_.substr(pos_, 2));
      // Both bytes are consumed even when they are not hex digits, and then nothing is written.
      pos_ += 2;
      if (std::isxdigit(static_cast<unsigned char>(hex[0])) &&
          std::isxdigit(static_cast<unsigned char>(hex[1])))
        character(windows1252(static_cast<unsigned char>(std::stoi(hex, nullptr, 16))));
      return;
    }
    case '\n':
    case '\r':
      return character('\n');
    default:
      return;
    }
  }

  void controlWord(std::string_view word, std::optional<long> parameter) {
    if (skippedDestinations().contains(word)) {
      groups_.back().skip = true;
      return;
    }
    if (word == "par" || word == "line" || word == "sect" || word == "row")
      return character('\n');
    if (word == "tab" || word == "cell")
      return character('\t');
    if (word == "uc" && parameter) {
      groups_.back().unicodeSkip = int(std::clamp(*parameter, 0L, 8L));
      return;
    }
    if (word == "u" && parameter) {
      // RTF writes the unit as a signed 16-bit number: -4051 stands for 65536 - 4051 = 61485,
      // U+F02D.
      unicode(char32_t(*parameter < 0 ? *parameter + 65536 : *parameter));
      pendingFallback_ = groups_.back().unicodeSkip;
      return;
    }
    static const std::pair<std::string_view, char32_t> marks[] = {
        {"emdash", 0x2014}, {"endash", 0x2013},    {"lquote", 0x2018},
        {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
        {"bullet", 0x2022}, {"emspace", 0x2003},   {"enspace", 0x2002}};
    // A word that matches nothing up to here has no effect, so formatting such as \b leaves no
    // trace in the text.
    for (const auto& [name, mark] : marks)
      if (word == name)
        return character(mark);
  }

  void unicode(char32_t unit) {
    if (unit >= 0xD800 && unit < 0xDC00) {
      highSurrogate_ = unit;
      return;
    }
    char32_t c = unit;
    // 0xD83D then 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A low surrogate with no
    // high one before it becomes U+FFFD.
    if (unit >= 0xDC00 && unit < 0xE000)
      c = highSurrogate_ ? 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00) : 0xFFFD;
    highSurrogate_ = 0;
    pendingFallback_ = 0;
    character(c);
  }

  std::string_view in_;
  size_t pos_ = 0;
  bool done_ = false;
  std::vector<Group> groups_{Group{}};
  int pendingFallback_ = 0;
  char32_t highSurrogate_ = 0;
  std::string out_;
};

} // namespace

std::optional<std::string> RtfReader::plainText(std::string_view rtf) {
  size_t start = 0;
  while (start < rtf.size() && std::isspace(static_cast<unsigned char>(rtf[start])))
    ++start;
  if (rtf.substr(start, 5) != "{\\rtf")
    return std::nullopt;
  // The opening brace is left out because the parser starts with the root group already on its
  // stack. With the brace there would be two groups, and the document's last brace would not end
  // the parse.
  return RtfParser(rtf.substr(start + 1)).run();
}

} // namespace orv
