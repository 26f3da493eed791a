#include "app/onboarding/mockups/claude/ClaudeSparkShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {
namespace {

struct SparkPoint {
  double x = 0, y = 0;
};

struct SparkRay {
  double angle;    // degrees, y down; -90 points straight up
  double length;   // tip distance from the centre
  double baseHalf; // half-width where the ray leaves the core
  double tipHalf;  // half-width at the tip
  int flankEdges;  // edges on the leading flank (the trailing one has six)
};

constexpr double sparkCentre = 124;
constexpr double sparkCore = 25;
// The ray the curve sits on: the first, longest, pointing up and a little to the left.
constexpr std::array<SparkRay, 12> sparkRays{{
    {-96, 129, 7.0, 5.6, 7},
    {-64, 116, 6.2, 4.6, 6},
    {-33, 121, 6.6, 5.0, 6},
    {-5, 113, 5.8, 4.4, 6},
    {28, 124, 7.0, 5.4, 6},
    {58, 118, 6.2, 4.8, 6},
    {87, 126, 6.6, 5.2, 7},
    {119, 112, 5.8, 4.2, 6},
    {150, 119, 6.2, 4.8, 6},
    {176, 123, 7.0, 5.2, 6},
    {207, 115, 5.8, 4.4, 6},
    {234, 120, 6.2, 4.8, 6},
}};
constexpr int sparkTrailingEdges = 6;
// The curve's length, just below the tip of the first ray.
constexpr double sparkCurveLength = 7;
// Where the move lands: the curve is the 42nd segment after it.
constexpr int sparkCurveSegment = 41;

SparkPoint sparkFlank(const SparkRay& ray, double t, double side) {
  const double a = ray.angle * std::numbers::pi / 180;
  const double r = sparkCore + t * (ray.length - sparkCore);
  const double half = ray.baseHalf + t * (ray.tipHalf - ray.baseHalf);
  return {sparkCentre + r * std::cos(a) - side * half * std::sin(a),
          sparkCentre + r * std::sin(a) + side * half * std::cos(a)};
}

SparkPoint sparkValley(const SparkRay& before, const SparkRay& after) {
  double to = after.angle;
  while (to < before.angle)
    to += 360;
  const double a = (before.angle + to) / 2 * std::numbers::pi / 180;
  const double r = sparkCore * 0.92;
  return {sparkCentre + r * std::cos(a), sparkCentre + r * std::sin(a)};
}

// The ring of vertices, each ray from the valley before it: up the leading flank, across the
// tip, down the trailing flank. Returns the ring and the index of the curve's end vertex.
std::pair<std::vector<SparkPoint>, std::size_t> sparkRing() {
  std::vector<SparkPoint> ring;
  std::size_t curveEnd = 0;
  for (std::size_t i = 0; i < sparkRays.size(); ++i) {
    const SparkRay& ray = sparkRays[i];
    ring.push_back(sparkValley(sparkRays[(i + sparkRays.size() - 1) % sparkRays.size()], ray));
    const int k = ray.flankEdges;
    for (int j = 1; j < k; ++j) {
      double t = static_cast<double>(j) / k;
      if (i == 0 && j == k - 1)
        t = 1 - sparkCurveLength / (ray.length - sparkCore);
      ring.push_back(sparkFlank(ray, t, -1));
    }
    if (i == 0)
      curveEnd = ring.size();
    ring.push_back(sparkFlank(ray, 1, -1));
    ring.push_back(sparkFlank(ray, 1, 1));
    for (int j = 1; j < sparkTrailingEdges; ++j)
      ring.push_back(sparkFlank(ray, 1 - static_cast<double>(j) / sparkTrailingEdges, 1));
  }
  return {ring, curveEnd};
}

// Stretches the ring so that its box runs from the margin to grid − margin on both axes.
void sparkNormalise(std::vector<SparkPoint>& ring) {
  double minX = ring[0].x, maxX = minX, minY = ring[0].y, maxY = minY;
  for (const SparkPoint& p : ring) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const double span = ClaudeSparkShape::grid - 2 * ClaudeSparkShape::margin;
  for (SparkPoint& p : ring) {
    p.x = ClaudeSparkShape::margin + (p.x - minX) * span / (maxX - minX);
    p.y = ClaudeSparkShape::margin + (p.y - minY) * span / (maxY - minY);
  }
}

ClaudeOutline sparkOutline() {
  using K = ClaudeOutline::Kind;
  auto [ring, curveEnd] = sparkRing();
  sparkNormalise(ring);
  const std::size_t n = ring.size();
  const std::size_t start = (curveEnd + n - 1 - sparkCurveSegment) % n;
  ClaudeOutline outline{ClaudeSparkShape::grid, {}};
  outline.elements.push_back({K::move, {ring[start].x, ring[start].y}});
  // Every vertex after the start but the last: the closing segment returns to the start.
  for (std::size_t step = 1; step < n; ++step) {
    const std::size_t i = (start + step) % n;
    const SparkPoint& p = ring[i];
    if (i != curveEnd) {
      outline.elements.push_back({K::line, {p.x, p.y}});
      continue;
    }
    // A slight outward bow, its controls on the thirds of the chord.
    const SparkPoint& from = ring[(i + n - 1) % n];
    const double dx = p.x - from.x, dy = p.y - from.y;
    const double bow = 0.08;
    outline.elements.push_back(
        {K::cubic,
         {from.x + dx / 3 + dy * bow, from.y + dy / 3 - dx * bow, from.x + 2 * dx / 3 + dy * bow,
          from.y + 2 * dy / 3 - dx * bow, p.x, p.y}});
  }
  outline.elements.push_back({K::close, {}});
  return outline;
}

} // namespace

const ClaudeOutline& ClaudeSparkShape::outline() {
  static const ClaudeOutline spark = sparkOutline();
  return spark;
}

} // namespace orv
