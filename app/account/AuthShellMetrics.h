#pragma once

namespace orv {

// The layout numbers of the account screens' two-panel card.
struct AuthShellMetrics {
  static constexpr double formMaxWidth = 600;
  static constexpr double formHorizontalPadding = 40;
  static constexpr double margin = 24;
  static constexpr double leftShare = 0.46;

  // The wave bars' height for a card of `height`: 24 % of it, kept between 150 and 220.
  static double waveHeight(double cardHeight);

  // Where the card's parts sit in a window of `width` x `height`.
  struct Layout {
    double cardWidth = 0;
    double cardHeight = 0;
    double leftWidth = 0;
    double rightWidth = 0;
    double formWidth = 0;
    double waveHeight = 0;
  };
  static Layout layout(double width, double height);
};

} // namespace orv
