#include "app/dictation/take/TimingCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {
namespace {

double cubic(double a, double b, double t) {
  // One coordinate of a Bézier from (0,0) to (1,1) with control values a and b.
  const double u = 1 - t;
  return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
}

double cubicSlope(double a, double b, double t) {
  const double u = 1 - t;
  return 3 * u * u * a + 6 * u * t * (b - a) + 3 * t * t * (1 - b);
}

// The curve's parameter whose x is `x`: Newton steps, then bisection when they stall.
double solveX(double x1, double x2, double x) {
  double t = x;
  for (int i = 0; i < 8; ++i) {
    const double err = cubic(x1, x2, t) - x;
    const double slope = cubicSlope(x1, x2, t);
    if (std::abs(err) < 1e-7)
      return t;
    if (std::abs(slope) < 1e-6)
      break;
    t -= err / slope;
  }
  double lo = 0, hi = 1;
  t = x;
  for (int i = 0; i < 40; ++i) {
    const double value = cubic(x1, x2, t);
    if (std::abs(value - x) < 1e-7)
      break;
    (value < x ? lo : hi) = t;
    t = (lo + hi) / 2;
  }
  return t;
}

double springProgress(double response, double zeta, double t) {
  const double w0 = 2 * std::numbers::pi / std::max(response, 1e-3);
  if (zeta >= 1) {
    // Critically (or over-) damped: treated as critical, which never overshoots.
    return 1 - std::exp(-w0 * t) * (1 + w0 * t);
  }
  const double wd = w0 * std::sqrt(1 - zeta * zeta);
  return 1 - std::exp(-zeta * w0 * t) * (std::cos(wd * t) + zeta * w0 / wd * std::sin(wd * t));
}

} // namespace

double TimingCurve::progress(double elapsed) const {
  if (elapsed <= 0)
    return 0;
  if (kind == Kind::spring)
    return elapsed >= settleTime() ? 1 : springProgress(response, dampingFraction, elapsed);
  if (duration <= 0 || elapsed >= duration)
    return 1;
  return cubic(y1, y2, solveX(x1, x2, elapsed / duration));
}

double TimingCurve::settleTime() const {
  if (kind == Kind::bezier)
    return duration;
  // The envelope e^(-zeta w0 t) (times 1 + w0 t when critical) below 0.001.
  const double w0 = 2 * std::numbers::pi / std::max(response, 1e-3);
  const double zeta = std::clamp(dampingFraction, 0.05, 1.0);
  return (std::log(1000.0) + (zeta >= 1 ? 3.0 : 0.0)) / (zeta * w0);
}

} // namespace orv
