/*
 * Derives each part's rectangle from the notch size and badge width, working inwards from the
 * right edge so that a wider badge grows to the left and leaves the centre line in place. The
 * scales shrink a part to the size it opens from.
 */
#include "app/notch/NotchPillLayout.h"

#include <algorithm>

namespace orv {

double NotchPillLayout::contentWidth() const {
  return std::max(396.0, hoverWidth()) + 68;
}

double NotchPillLayout::contentHeight() const {
  return std::max(156.0, height + 80);
}

double NotchPillLayout::centreLineX() const {
  // For a notch 185 wide this is 68 + max(198, 188.5) = 266. Above a notch width of 204 the hover
  // width decides instead of the card.
  return 68 + std::max(198.0, hoverWidth() / 2);
}

double NotchPillLayout::pillTrailingPadding() const {
  return std::max(198.0, hoverWidth() / 2) - hoverWidth() / 2;
}

double NotchPillLayout::cardTrailingPadding() const {
  return std::max(198.0, hoverWidth() / 2) - 198;
}

ScreenRect NotchPillLayout::stackRect() const {
  const double right = contentWidth() - pillTrailingPadding();
  const double width = hoverWidth() + badgeWidth;
  return {right - width, 0, width, height + 80};
}

ScreenRect NotchPillLayout::bodyRect() const {
  // The 24 is half of hoverWidth - pillWidth, which centres the body: for 185 it spans 101.5 to
  // 430.5, around 266.
  const double right = stackRect().maxX() - 24;
  return {right - pillWidth(), 0, pillWidth(), height};
}

ScreenRect NotchPillLayout::badgeBackingRect(double slide) const {
  const double left = bodyRect().minX() - badgeWidth;
  // The extra 46 reaches under the body, so no gap opens at the seam.
  return {left + slide, 0, badgeWidth + 46, height};
}

ScreenRect NotchPillLayout::statusRowRect() const {
  const double right = stackRect().maxX() - 24;
  const double width = pillWidth() + badgeWidth;
  return {right - width, 0, width, height};
}

ScreenRect NotchPillLayout::cardRect(double cardHeight) const {
  const double right = contentWidth() - cardTrailingPadding();
  return {right - 396, 0, 396, cardHeight};
}

ScreenRect NotchPillLayout::cardContentRect(double cardHeight) const {
  const ScreenRect card = cardRect(cardHeight);
  return {card.x + 8, 0, 380, cardHeight};
}

NotchPillLayout::Scale NotchPillLayout::presentationScale(bool presented, bool reduceMotion) const {
  if (presented || reduceMotion)
    return {1, 1};
  // Narrows pill and badge to the notch's width, 185 / 329 or about 0.56 without a badge; the
  // floor keeps the scale above zero.
  return {std::max(0.01, notchWidth / (pillWidth() + badgeWidth)), 0.6};
}

double NotchPillLayout::presentationAnchorX() const {
  const double hover = hoverWidth();
  // The divisor is the trailing padding plus the stack width, which puts the anchor on the centre
  // line.
  return (badgeWidth + hover / 2) / (std::max(396.0, hover) / 2 - hover / 2 + badgeWidth + hover);
}

NotchPillLayout::Scale NotchPillLayout::hoverBackdropScale(bool expanded, bool reduceMotion) const {
  if (expanded || reduceMotion)
    return {1, 1};
  return {(pillWidth() + badgeWidth) / (hoverWidth() + badgeWidth), height / (height + 80)};
}

NotchPillLayout::Scale NotchPillLayout::cardBackdropScale(double cardHeight, bool open,
                                                          bool reduceMotion) const {
  if (open || reduceMotion)
    return {1, 1};
  return {pillWidth() / 396, height / cardHeight};
}

} // namespace orv
