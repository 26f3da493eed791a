/*
 * Wraps items into lines from the origin, then either turns the line count into a height or shifts
 * the frames into the caller's bounds. Both results agree only when they use the same width.
 */
#include "app/onboarding/mockups/mail/GmailFlow.h"

namespace orv {

GmailFlow::Frames GmailFlow::flowFrames(const std::vector<Size>& items, double width) const {
  Frames out;
  out.frames.reserve(items.size());
  double x = 0;
  int line = 0;
  bool first = true;
  for (const Size& item : items) {
    // Skipping the rest leaves `x` and `first` untouched, so a caret before the first word adds no
    // spacing.
    if (item.width == 0) {
      out.frames.push_back({x, line * lineHeight, 0, item.height});
      continue;
    }
    if (!first) {
      // At width 100 and spacing 3.9, two 48-wide words end at 99.9 and share a line; a third
      // wraps.
      if (x + spacing + item.width > width) {
        ++line;
        x = 0;
      } else {
        x += spacing;
      }
    }
    out.frames.push_back(
        {x, line * lineHeight + (lineHeight - item.height) / 2, item.width, item.height});
    x += item.width;
    first = false;
  }
  out.lineCount = line + 1;
  return out;
}

GmailFlow::Size GmailFlow::sizeThatFits(const std::vector<Size>& items,
                                        std::optional<double> proposedWidth) const {
  const double width = proposedWidth.value_or(defaultWidth);
  return {width, flowFrames(items, width).lineCount * lineHeight};
}

std::vector<GmailFlow::Rect> GmailFlow::placeSubviews(const std::vector<Size>& items,
                                                      const Rect& bounds) const {
  std::vector<Rect> frames = flowFrames(items, bounds.width).frames;
  for (Rect& frame : frames) {
    frame.x += bounds.x;
    frame.y += bounds.y;
  }
  return frames;
}

} // namespace orv
