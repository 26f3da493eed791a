/*
 * Turns the bytes of a chat export into messages and counts them per sender. decodeExportText
 * comes first, as parse expects UTF-8. parse then goes line by line: a line with a date and time
 * header starts a message, and other lines are added to the one being collected. Each message is
 * cleaned and tested when the next header or the end of the text closes it, so placeholders and
 * system lines do not reach the result or the counts that senders makes from it.
 */
#include "app/styles/text/WhatsAppExportParser.h"

#include "app/styles/text/StyleText.h"
#include "base/Graphemes.h"
#include "base/TextTrim.h"

#include <algorithm>
#include <map>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace orv::WhatsAppExportParser {
namespace {

std::string_view trimSpacesAndTabs(std::string_view text) {
  return TextTrim::characters(text, U" \t");
}

// Without the direction marks and byte-order marks that exports scatter through lines.
std::string withoutMarks(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    const std::string_view rest = line.substr(i);
    if (rest.starts_with("\u200E") || rest.starts_with("\u200F") || rest.starts_with("\uFEFF")) {
      // Each of the three marks takes three bytes in UTF-8; the loop's own step skips the third. A
      // mark left at the start of a line would keep the header patterns, which are anchored there,
      // from matching.
      i += 2;
      continue;
    }
    out += line[i];
  }
  return out;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool isUtf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto length = int32_t(bytes.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(s, i, length, c);
    // U8_NEXT gives a negative value for malformed bytes. NUL is refused as well, because plain
    // English text in UTF-16 is also well-formed UTF-8 with a NUL in every second byte. Empty
    // input passes and gives an empty text.
    if (c < 0 || c == 0)
      return false;
  }
  return true;
}

// A byte-order mark sets the byte order and is removed; without one the bytes are read as
// little-endian. An odd number of bytes or an unpaired surrogate gives nothing.
std::optional<std::string> fromUtf16(std::string_view bytes) {
  bool bigEndian = false;
  if (bytes.size() >= 2) {
    const auto b0 = uint8_t(bytes[0]), b1 = uint8_t(bytes[1]);
    if (b0 == 0xFE && b1 == 0xFF) {
      bigEndian = true;
      bytes.remove_prefix(2);
    } else if (b0 == 0xFF && b1 == 0xFE) {
      bytes.remove_prefix(2);
    }
  }
  if (bytes.size() % 2 != 0)
    return std::nullopt;
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    // The units are put together by hand, so the result does not depend on the machine's byte
    // order. "H" is 00 48 in big-endian and 48 00 in little-endian, and both give 0x0048.
    const auto hi = uint8_t(bytes[2 * i + (bigEndian ? 0 : 1)]);
    const auto lo = uint8_t(bytes[2 * i + (bigEndian ? 1 : 0)]);
    units[i] = char16_t((hi << 8) | lo);
  }
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size();) {
    UChar32 c;
    U16_NEXT(units.data(), i, units.size(), c);
    // U16_NEXT joins a proper pair into one code point, so a surrogate seen here had no partner.
    if (U_IS_SURROGATE(c))
      return std::nullopt; // unpaired
    char buffer[4];
    int32_t n = 0;
    UBool error = false;
    U8_APPEND(reinterpret_cast<uint8_t*>(buffer), n, 4, c, error);
    if (error)
      return std::nullopt;
    out.append(buffer, size_t(n));
  }
  return out;
}

// The message being collected. `raw` is not yet cleaned and grows by one line for each line
// without a header.
struct Pending {
  std::string sender;
  std::string raw;
};

// Closes the collected message, if there is one. Cleaning waits until here because the system text
// test needs the complete message. Afterwards `pending` is empty even when the message was
// dropped.
void flush(std::optional<Pending>& pending, std::vector<Message>& out) {
  if (!pending)
    return;
  std::string text = cleanText(pending->raw);
  if (!text.empty() && !isSystemText(text))
    out.push_back({std::move(pending->sender), std::move(text)});
  pending.reset();
}

} // namespace

// The limits are written out in these sentences, so changing a cap means changing its text too.
// The return after the switch is for a value outside the enumeration.
std::string description(ImportError error) {
  switch (error) {
  case ImportError::unreadable:
    return "That file could not be read. Export the chat again from WhatsApp and drop the .txt "
           "or .zip here.";
  case ImportError::noMessages:
    return "No messages were found in that file. Check it is a WhatsApp chat export.";
  case ImportError::tooLarge:
    return "That chat is too large to read: chats of up to 64 MiB are read.";
  case ImportError::tooManyFiles:
    return "That archive holds too many files to read: archives of up to 10,000 files are read. "
           "Drop the chat's .txt file here instead.";
  }
  return {};
}

// Matches a bracketed date and time at the start of a line. The first and last date parts take one
// to four digits, so the year may stand at either end; the comma, the seconds and AM/PM are
// optional. White space after the bracket belongs to the match, so what follows it starts with the
// sender.
const IcuRegex& bracketedHeaderPattern() {
  static const IcuRegex pattern = IcuRegex::compile(
      "^\\[\\d{1,4}[./-]\\d{1,2}[./-]\\d{1,4},?\\s+\\d{1,2}[:.]\\d{2}(?:[:.]\\d{2})?"
      "(?:[\\s\u202F]*[AaPp]\\.?\\s?[Mm]\\.?)?\\]\\s*");
  return pattern;
}

// The same date and time without brackets. The hyphen or en dash must have white space on both
// sides.
const IcuRegex& dashHeaderPattern() {
  static const IcuRegex pattern =
      IcuRegex::compile("^\\d{1,4}[./-]\\d{1,2}[./-]\\d{1,4},?\\s+\\d{1,2}[:.]\\d{2}(?:[:.]\\d{2})?"
                        "(?:[\\s\u202F]*[AaPp]\\.?\\s?[Mm]\\.?)?\\s+[-\u2013]\\s+");
  return pattern;
}

// Entries must be in lower case, because isSystemText compares them with lowered text. An entry
// that ends in a colon also matches as a prefix.
const std::vector<std::string>& systemPhrases() {
  static const std::vector<std::string> phrases{"<media omitted>",
                                                "image omitted",
                                                "video omitted",
                                                "audio omitted",
                                                "sticker omitted",
                                                "gif omitted",
                                                "document omitted",
                                                "contact card omitted",
                                                "this message was deleted",
                                                "you deleted this message",
                                                "null",
                                                "missed voice call",
                                                "missed video call",
                                                "voice call",
                                                "video call",
                                                "waiting for this message",
                                                "view once voice message omitted",
                                                "view once photo omitted",
                                                "view once video omitted",
                                                "location:",
                                                "live location shared"};
  return phrases;
}

std::vector<Message> parse(std::string_view text) {
  // Takes the carriage return off Windows line ends, which would otherwise stay at the end of each
  // line.
  const std::string unified = StyleText::replacing(text, "\r\n", "\n");
  std::vector<Message> out;
  std::optional<Pending> pending;
  size_t start = 0;
  while (start <= unified.size()) {
    size_t end = unified.find('\n', start);
    if (end == std::string::npos)
      end = unified.size();
    const std::string line = withoutMarks(std::string_view(unified).substr(start, end - start));
    start = end + 1;
    auto header = bracketedHeaderPattern().firstMatch(line);
    if (!header)
      header = dashHeaderPattern().firstMatch(line);
    if (!header) {
      // A continuation line keeps its line break. With no message open, as before the first
      // header, the line is dropped.
      if (pending)
        pending->raw += "\n" + line;
      continue;
    }
    // Any header closes the previous message, even when its own line turns out to hold none. A
    // notice such as "Jo added Sam" after the header has no ": ", so it is skipped, and lines
    // following it are not added to the earlier message.
    flush(pending, out);
    const std::string_view rest = std::string_view(line).substr(header->range.end);
    // The first ": " divides the line: "Jo: see you: 3" gives the sender "Jo" and the text "see
    // you: 3".
    const size_t colon = rest.find(": ");
    if (colon == std::string_view::npos)
      continue;
    const std::string_view sender = trimSpacesAndTabs(rest.substr(0, colon));
    if (sender.empty() || Graphemes::count(sender) > maximumSenderCharacters)
      continue;
    pending = Pending{std::string(sender), std::string(rest.substr(colon + 2))};
  }
  // The last message has no header after it to close it.
  flush(pending, out);
  return out;
}

std::vector<Sender> senders(const std::vector<Message>& messages) {
  // The map puts names in byte order. With Alex 2, Jo 5 and Sam 2 the result is Jo, Alex, Sam.
  std::map<std::string, int> counts;
  for (const auto& message : messages)
    counts[message.sender] += 1;
  std::vector<Sender> out;
  for (const auto& [name, count] : counts)
    out.push_back({name, count});
  // Names are already in ascending order; the stable sort keeps it among equal counts.
  std::stable_sort(out.begin(), out.end(),
                   [](const Sender& a, const Sender& b) { return a.count > b.count; });
  return out;
}

std::string cleanText(std::string_view raw) {
  std::string joined;
  bool first = true;
  size_t start = 0;
  while (start <= raw.size()) {
    size_t end = raw.find('\n', start);
    if (end == std::string_view::npos)
      end = raw.size();
    const std::string line =
        StyleText::replacing(raw.substr(start, end - start), "<This message was edited>", "");
    start = end + 1;
    // The lowered, trimmed copy serves the test alone; a kept line goes into the result with its
    // own capitals and spacing. A dropped attachment line leaves no gap: "a", an attachment and
    // "b" give "a\nb".
    const std::string bare = StyleText::lowered(trimSpacesAndTabs(line));
    if (startsWith(bare, "<attached:") || endsWith(bare, "(file attached)"))
      continue;
    if (!first)
      joined += '\n';
    joined += line;
    first = false;
  }
  return std::string(StyleText::trimWhitespace(joined));
}

bool isSystemText(std::string_view text) {
  const std::string t(StyleText::trimWhitespace(StyleText::lowered(text)));
  const size_t length = Graphemes::count(t);
  for (const auto& phrase : systemPhrases()) {
    if (t == phrase)
      return true;
    // "location:" has 9 characters, so a text that starts with it is a system line up to 38
    // characters; a longer one counts as something a person wrote.
    if (endsWith(phrase, ":") && startsWith(t, phrase) && length < phrase.size() + 30)
      return true;
  }
  // Catches placeholders that the list does not hold, such as "3 photos omitted". The length limit
  // lets a long sentence that ends in this word through.
  if (endsWith(t, "omitted") && length < 40)
    return true;
  // A text without a space that starts with "http" is a bare link and shows nothing of how the
  // sender writes. A link inside a sentence stays.
  if (t.find(' ') != std::string::npos)
    return false;
  return startsWith(t, "http");
}

std::optional<std::string> decodeExportText(std::string_view bytes) {
  // UTF-8 must be tried first, because UTF-16 accepts almost any even number of bytes: the two
  // bytes of "Hi" would be read as the single unit 0x6948, a Chinese character.
  if (isUtf8(bytes))
    return std::string(bytes);
  return fromUtf16(bytes);
}

} // namespace orv::WhatsAppExportParser
