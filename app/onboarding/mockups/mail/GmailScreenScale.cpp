/*
 * Takes the smaller ratio as the scale and divides the area by it; the 0.01 floor keeps an empty
 * area from dividing by zero.
 */
#include "app/onboarding/mockups/mail/GmailScreenScale.h"

#include <algorithm>

namespace orv {

GmailScreenScale GmailScreenScale::fitting(double width, double height) {
  const double s = std::max(0.01, std::min(width / designWidth, height / designHeight));
  return {s, width / s, height / s};
}

} // namespace orv
