#include "app/dictation/text/StylerSpan.h"

#include "app/dictation/text/StylerPatterns.h"
#include "base/TextFolding.h"

namespace orv::OnDeviceStyler {

std::vector<Span> Span::of(std::string_view text) {
  std::vector<Span> out;
  for (const auto& m : StylerPatterns::word().findAll(text)) {
    const std::string lower = TextFolding::lowercased(m.matched(text));
    std::string word;
    word.reserve(lower.size());
    for (std::size_t at = 0; at < lower.size();) {
      if (lower.compare(at, 3, "\u2019") == 0) {
        word += '\'';
        at += 3;
      } else {
        word += lower[at++];
      }
    }
    out.push_back(Span{std::move(word), m.range});
  }
  return out;
}

bool joinedBySpaceOrHyphen(const std::vector<Span>& spans, std::size_t index,
                           std::string_view text) {
  if (index == 0 || index >= spans.size())
    return false;
  auto gap = text.substr(spans[index - 1].range.end,
                         spans[index].range.begin - spans[index - 1].range.end);
  return !gap.empty() && gap.find_first_not_of(" -") == std::string_view::npos;
}

} // namespace orv::OnDeviceStyler
