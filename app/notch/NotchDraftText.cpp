/*
 * Turns draft text into rows for the card. draftLines walks the source lines, strips the bullet
 * mark, has codeSegments cut the rest at backticks, and asks the caller's measure how many wrapped
 * lines the row needs. The segments own their text, so the result doesn't depend on the views
 * passed in.
 */
#include "app/notch/NotchDraftText.h"

#include "base/TextLines.h"
#include "base/TextTrim.h"

#include <algorithm>

namespace orv {

std::vector<NTDraftSegment> NotchDraftText::codeSegments(std::string_view line) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t tick = line.find('`', start);
    pieces.push_back(line.substr(start, tick == std::string_view::npos ? tick : tick - start));
    if (tick == std::string_view::npos)
      break;
    start = tick + 1;
  }
  // An even number of pieces means an odd number of backticks. \"a `b` c `d\" gives four pieces,
  // so b is code and the last becomes plain \"`d\".
  const bool unclosed = pieces.size() % 2 == 0;
  std::vector<NTDraftSegment> segments;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].empty())
      continue;
    if (i % 2 == 0)
      segments.push_back({std::string(pieces[i]), false});
    else if (unclosed && i + 1 == pieces.size())
      segments.push_back({"`" + std::string(pieces[i]), false});
    else
      segments.push_back({std::string(pieces[i]), true});
  }
  return segments;
}

std::vector<NTDraftLine> NotchDraftText::draftLines(std::string_view text, int maxLines,
                                                    double width, const Measure& measure) {
  std::vector<NTDraftLine> lines;
  int budget = maxLines;
  for (std::string_view source : TextLines::split(text)) {
    if (budget <= 0)
      break;
    std::string_view rest = TextTrim::blanks(source);
    if (rest.empty())
      continue;
    NTDraftLine line;
    line.isBullet = rest.starts_with("- ");
    if (line.isBullet)
      rest.remove_prefix(2);
    line.segments = codeSegments(rest);
    const double indent = line.isBullet ? bulletIndent : 0;
    // A row takes at least one line, whatever measure returns, so the budget always shrinks. With
    // maxLines 4, two rows that need 3 lines each get 3 and 1, and the loop stops at the next
    // source line.
    line.lineLimit = std::min(budget, std::max(1, measure(line.segments, width - indent)));
    budget -= line.lineLimit;
    lines.push_back(std::move(line));
  }
  return lines;
}

} // namespace orv
