#include "app/dictation/text/AnswerCleanup.h"

#include "app/dictation/text/AnswerPatterns.h"
#include "app/dictation/text/SentenceCapitals.h"
#include "base/Graphemes.h"
#include "base/TextTrim.h"

namespace orv::OnDeviceStyler {
namespace {

void removeAll(std::string& text, std::string_view piece) {
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at))
    text.erase(at, piece.size());
}

constexpr std::string_view dashCharacters[] = {"\u2014", "\u2013", "\u2015"};

const IcuRegex& dash(int which) {
  static const IcuRegex dashes[] = {IcuRegex::compile("[ \\t]*\u2014[ \\t]*"),
                                    IcuRegex::compile("[ \\t]*\u2013[ \\t]*"),
                                    IcuRegex::compile("[ \\t]*\u2015[ \\t]*")};
  return dashes[which];
}

// Trailing blanks go; a heading line loses its "#" marks and the blanks around the rest.
std::string tidyLines(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    auto end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    if (line.starts_with('#')) {
      line.remove_prefix(std::min(line.find_first_not_of('#'), line.size()));
      line = TextTrim::characters(line, U" \t");
    }
    out.append(line);
    if (end == std::string_view::npos)
      break;
    out += '\n';
    at = end + 1;
  }
  return out;
}

// The first byte after the ASCII white space that opens the text: what an expression anchored
// at the start, after its white space, meets first (a byte beyond ASCII may be more white space).
unsigned char firstAfterBlanks(std::string_view text) {
  for (char c : text)
    if (c != ' ' && (c < '\t' || c > '\r'))
      return static_cast<unsigned char>(c);
  return 0;
}

// True when the text may open with one of these letters (either case) after its white space.
bool mayOpenWith(std::string_view text, std::string_view letters) {
  const unsigned char first = firstAfterBlanks(text);
  if (first >= 0x80)
    return true;
  const char lower = static_cast<char>(first >= 'A' && first <= 'Z' ? first - 'A' + 'a' : first);
  return first != 0 && letters.find(lower) != std::string_view::npos;
}

} // namespace

std::string cleanAnswer(std::string_view answer) {
  // Each expression runs only where its literal part occurs: a tag needs "<", a dash itself, a
  // subject line an opening "s", a preamble one of its opening words, a label "[".
  std::string text(answer);
  if (text.find('<') != std::string::npos)
    text = AnswerPatterns::dictationTag().replaceAll(text, "");
  removeAll(text, "```");
  removeAll(text, "**");
  for (int i = 0; i < 3; ++i)
    if (text.find(dashCharacters[i]) != std::string::npos)
      text = dash(i).replaceAll(text, ", ");
  if (mayOpenWith(text, "s"))
    text = AnswerPatterns::subjectLine().replaceFirst(text, "");
  if (mayOpenWith(text, "scohb"))
    text = AnswerPatterns::preamble().replaceFirst(text, "");
  if (text.find('[') != std::string::npos)
    text = AnswerPatterns::bracketedLabel().replaceAll(text, "");
  text = tidyLines(text);
  for (auto at = text.find("\n\n\n"); at != std::string::npos; at = text.find("\n\n\n"))
    text.erase(at, 1);
  text = capitaliseSentenceStarts(TextTrim::whitespace(text));
  const auto chars = Graphemes::split(text);
  if (chars.size() > 1 && ((chars.front() == "\"" && chars.back() == "\"") ||
                           (chars.front() == "\u201C" && chars.back() == "\u201D"))) {
    std::string_view inner = std::string_view(text).substr(
        chars.front().size(), text.size() - chars.front().size() - chars.back().size());
    return std::string(TextTrim::whitespace(inner));
  }
  return text;
}

} // namespace orv::OnDeviceStyler
