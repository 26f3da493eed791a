/*
 * Computes a beat's opacity as a rise after its own bound times a fall that ends at the next
 * bound.
 */
#include "app/onboarding/flow/StageCaption.h"

#include <algorithm>

namespace orv {

double StageCaption::opacity(size_t i, const std::vector<double>& bounds, double p) {
  constexpr double edge = 0.035;
  if (i + 1 >= bounds.size())
    return 0;
  // Beat 0 has nothing to fade in from, so it is full at progress 0.
  const double fadeIn = i == 0 ? 1 : std::clamp((p - bounds[i]) / edge, 0.0, 1.0);
  const double fadeOut = std::clamp((p - (bounds[i + 1] - edge)) / edge, 0.0, 1.0);
  return fadeIn * (1 - fadeOut);
}

} // namespace orv
