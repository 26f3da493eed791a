#pragma once

class QImage;

namespace orv {

// A Gaussian blur of standard deviation `sigma` pixels, approximated by three box blurs run
// both ways (each pass costs the same whatever the radius). Beyond the image counts as
// transparent, so a caller that wants soft edges leaves a margin. The image becomes
// premultiplied ARGB32.
struct GaussianBlur {
  static void apply(QImage& image, double sigma);
};

} // namespace orv
