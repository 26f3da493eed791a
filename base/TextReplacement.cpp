/*
 * Edits a copy of the text, with one running limit that rejects ranges out of bounds or
 * overlapping.
 */
#include "base/TextReplacement.h"

#include <algorithm>

namespace orv {

std::string TextReplacement::applyAll(std::string_view text,
                                      std::vector<TextReplacement> replacements) {
  // Stable, so insertions at one offset keep the order given: the later goes in first and the
  // earlier lands before it.
  std::stable_sort(replacements.begin(), replacements.end(),
                   [](const auto& a, const auto& b) { return a.range.begin < b.range.begin; });
  std::string out(text);
  std::size_t limit = text.size(); // start of the range applied last; later ones must end before
  for (auto it = replacements.rbegin(); it != replacements.rend(); ++it) {
    const auto& r = it->range;
    if (r.begin > r.end || r.end > limit)
      continue;
    out.replace(r.begin, r.length(), it->text);
    limit = r.begin;
  }
  return out;
}

} // namespace orv
