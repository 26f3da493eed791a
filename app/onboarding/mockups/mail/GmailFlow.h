#pragma once

#include "base/FlowLayoutEngine.h"

#include <optional>
#include <vector>

namespace orv {

// The word wrap of the mail body: items at their ideal sizes, `spacing` apart, on lines of
// `lineHeight`, each item centred in its line. An item that would end past the width starts a
// new line, except the very first, and a word is never broken or shrunk, so an over-wide word
// sits alone and sticks out. A zero-width item (the caret) keeps the pen and the line: it never
// wraps and never moves a word.
struct GmailFlow {
  using Size = FlowLayoutEngine::Size;
  using Rect = FlowLayoutEngine::Rect;
  struct Frames {
    std::vector<Rect> frames; // in item order
    int lineCount = 1;        // at least one line, also without items
  };
  // The body's text width (the compose window's 516 less 16 on each side), used when no width
  // is proposed.
  static constexpr double defaultWidth = 484;

  double spacing = 3.9;
  double lineHeight = 20;

  Frames flowFrames(const std::vector<Size>& items, double width) const;
  // The proposed width (or the default) by the height of the lines; the proposed height is not
  // asked.
  Size sizeThatFits(const std::vector<Size>& items, std::optional<double> proposedWidth) const;
  // Each item's frame inside `bounds`, wrapping against the bounds' width.
  std::vector<Rect> placeSubviews(const std::vector<Size>& items, const Rect& bounds) const;
};

} // namespace orv
