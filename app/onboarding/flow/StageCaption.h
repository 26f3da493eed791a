#pragma once

#include <string>
#include <vector>

namespace orv {

// The caption under a stage: beat i shows from bounds[i] to bounds[i + 1] of the stage's
// progress, cross-fading into the next over 0.035.
struct StageCaption {
  std::vector<std::string> beats;
  std::vector<double> bounds;
  double p = 0;

  // Beat i's opacity at progress p; 0 for a beat without a slice.
  static double opacity(size_t i, const std::vector<double>& bounds, double p);
  double opacity(size_t i) const { return opacity(i, bounds, p); }
};

} // namespace orv
