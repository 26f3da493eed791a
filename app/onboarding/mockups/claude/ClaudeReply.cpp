/*
 * Supplies the fixed reply text and works out how much of it a single running character count
 * reveals. Paragraph lengths are counted in graphemes once and kept. replyLength() sums them, and
 * shownOf() subtracts the lengths of earlier paragraphs to turn the overall count into a position
 * inside one paragraph.
 */
#include "app/onboarding/mockups/claude/ClaudeReply.h"

#include "base/Graphemes.h"
#include "base/UnicodeText.h"

#include <algorithm>

namespace orv {
namespace {

// Does no bounds check, so callers must keep `index` below paragraphCount.
std::size_t claudeParagraphLength(std::size_t index) {
  static const std::array<std::size_t, ClaudeReply::paragraphCount> lengths = [] {
    std::array<std::size_t, ClaudeReply::paragraphCount> counted{};
    for (std::size_t i = 0; i < counted.size(); ++i)
      counted[i] = Graphemes::count(ClaudeReply::replyParagraphs()[i]);
    return counted;
  }();
  return lengths[index];
}

} // namespace

std::string_view ClaudeReply::samplePrompt() {
  return "Draft a variation for Aroha at Site 2. Extra ensuite tiling, 6 m\u00B2 at $95 a square "
         "metre, plus a day and a half of labour. Keep it short and friendly.";
}

const std::array<std::string_view, ClaudeReply::paragraphCount>& ClaudeReply::replyParagraphs() {
  static const std::array<std::string_view, paragraphCount> paragraphs{
      "Here\u2019s a short variation you can send Aroha:",  "Variation 03, Site 2 ensuite",
      "Extra wall tiling, 6 m\u00B2 at $95/m\u00B2: $570.", "Additional labour, 1.5 days: $840.",
      "Total $1,410 + GST, ready to send to Aroha.",
  };
  return paragraphs;
}

const std::array<std::string_view, 3>& ClaudeReply::replyToolSymbols() {
  static const std::array<std::string_view, 3> symbols{"doc.on.doc", "hand.thumbsup",
                                                       "arrow.counterclockwise"};
  return symbols;
}

int ClaudeReply::replyLength() {
  static const int length = [] {
    std::size_t total = 0;
    for (std::size_t i = 0; i < paragraphCount; ++i)
      total += claudeParagraphLength(i);
    return static_cast<int>(total);
  }();
  return length;
}

std::string ClaudeReply::promptText(std::string_view typed) {
  std::string trimmed = UnicodeText::trimmedWhitespaceAndNewlines(typed);
  return trimmed.empty() ? std::string(samplePrompt()) : trimmed;
}

// With a count of 50, paragraph 0 (44 graphemes) shows whole, paragraph 1 shows 50 - 44 = 6
// ("Variat"), and paragraph 2 gets 50 - 72 = -22 and shows nothing.
std::string_view ClaudeReply::shownOf(int replyChars, std::size_t index) {
  if (index >= paragraphCount)
    return {};
  // Signed, because the subtraction below goes negative for paragraphs not yet reached; an
  // unsigned type would wrap and show them in full.
  long before = 0;
  for (std::size_t i = 0; i < index; ++i)
    before += static_cast<long>(claudeParagraphLength(i));
  const long n =
      std::min<long>(replyChars - before, static_cast<long>(claudeParagraphLength(index)));
  if (n <= 0)
    return {};
  // The cut falls on a grapheme boundary, the same unit the lengths use.
  return Graphemes::prefix(replyParagraphs()[index], static_cast<std::size_t>(n));
}

} // namespace orv
