#pragma once

#include <algorithm>

namespace orv {

// The arithmetic of a message bubble: its padding, and whether the time fits at the end of
// the text's line or drops to a line of its own.
struct WhatsAppBubbleMetrics {
  static constexpr double padTop = 7, padLeading = 12, padBottom = 7, padTrailing = 10;
  static constexpr double inlineSpacing = 14; // between the text and the time on one line
  static constexpr double metaSpacing = 4;    // between the time and the ticks
  static constexpr double tickWidth = 16, tickHeight = 11;
  static constexpr double lineSpacing = 2.5;

  // The width the content may take in a row `rowWidth` wide under a cap of `cap`.
  static double offeredWidth(double rowWidth, double cap) {
    return std::max(std::min(cap, rowWidth - padLeading - padTrailing), 0.0);
  }
  // The text on one line, 14 points, then the time and ticks, all within `offered`.
  static bool fitsInline(double textWidth, double metaWidth, double offered) {
    return textWidth + inlineSpacing + metaWidth <= offered;
  }
};

} // namespace orv
