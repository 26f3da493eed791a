/*
 * Blurs an image in place by averaging along all rows and then all columns, three times over. The
 * box sizes come from sigma, and each line is handled with a running sum per channel. One scratch
 * buffer serves every line.
 */
#include "app/onboarding/scenes/views/GaussianBlur.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace orv {
namespace {

// Half-widths of three boxes whose succession has the Gaussian's variance.
std::array<int, 3> blurBoxRadii(double sigma) {
  // For sigma 2 the ideal width is √17 ≈ 4.12, so the odd widths 3 and 5 are used; m = round(1.5)
  // = 2 picks two of the smaller, giving radii 1, 1 and 2.
  const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
  int lower = int(std::floor(ideal));
  if (lower % 2 == 0)
    --lower;
  const int upper = lower + 2;
  const double m = std::round((12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) /
                              (-4.0 * lower - 4));
  std::array<int, 3> radii{};
  for (int i = 0; i < 3; ++i)
    radii[i] = ((i < m ? lower : upper) - 1) / 2;
  return radii;
}

// One box pass over `count` pixels `stride` apart, four channels each, zero outside.
void blurBoxLine(std::uint32_t* line, int count, int stride, int radius,
                 std::vector<std::uint32_t>& scratch) {
  // The results overwrite the line while the window still needs the old pixels behind it, hence
  // the copy.
  scratch.resize(std::size_t(count));
  for (int i = 0; i < count; ++i)
    scratch[std::size_t(i)] = line[std::ptrdiff_t(i) * stride];
  const int span = 2 * radius + 1;
  std::array<std::int64_t, 4> sum{};
  auto add = [&](int index, int sign) {
    // Pixels outside add nothing, yet the divisor stays the full span, so edges fade out.
    if (index < 0 || index >= count)
      return;
    const std::uint32_t px = scratch[std::size_t(index)];
    for (int c = 0; c < 4; ++c)
      sum[std::size_t(c)] += sign * std::int64_t((px >> (8 * c)) & 0xff);
  };
  for (int i = -radius; i <= radius; ++i)
    add(i, 1);
  for (int i = 0; i < count; ++i) {
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c)
      out |= std::uint32_t((sum[std::size_t(c)] + span / 2) / span) << (8 * c);
    line[std::ptrdiff_t(i) * stride] = out;
    add(i + radius + 1, 1);
    add(i - radius, -1);
  }
}

} // namespace

void GaussianBlur::apply(QImage& image, double sigma) {
  // Written as a negation so that NaN is turned away too.
  if (image.isNull() || !(sigma > 0.2))
    return;
  if (image.format() != QImage::Format_ARGB32_Premultiplied)
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = image.width(), h = image.height();
  const int stride = int(image.bytesPerLine() / 4);
  auto* bits = reinterpret_cast<std::uint32_t*>(image.bits());
  std::vector<std::uint32_t> scratch;
  for (int radius : blurBoxRadii(sigma)) {
    if (radius < 1)
      continue;
    for (int y = 0; y < h; ++y)
      blurBoxLine(bits + std::ptrdiff_t(y) * stride, w, 1, radius, scratch);
    for (int x = 0; x < w; ++x)
      blurBoxLine(bits + x, h, stride, radius, scratch);
  }
}

} // namespace orv
