/*
 * Defines the light and dark value of each shared colour token, light first. All but three are
 * plain constants; danger, warning and success go through colorFromHex while the program starts,
 * so no other file's static initialiser may read their values, though binding a reference to them
 * is fine.
 */
#include "app/design/AppColor.h"

namespace orv {
namespace {

constexpr Rgba rgb(double r, double g, double b, double a = 1) {
  return Rgba{r, g, b, a};
}
constexpr Rgba grey(double v, double a = 1) {
  return Rgba{v, v, v, a};
}
constexpr Rgba white(double a = 1) {
  return Rgba{1, 1, 1, a};
}
constexpr Rgba black(double a = 1) {
  return Rgba{0, 0, 0, a};
}
// One value for both appearances: "#EF4444" gives red 239/255, about 0.937, and green and blue
// 68/255, about 0.267.
DynamicColor fixed(const char* hex) {
  auto c = colorFromHex(hex);
  return DynamicColor{c, c};
}

} // namespace

const DynamicColor AppColor::background{rgb(0.969, 0.973, 0.957), black()};
const DynamicColor AppColor::surface{white(), grey(0.067)};
const DynamicColor AppColor::surfaceSecondary{rgb(0.945, 0.953, 0.937), grey(0.102)};
const DynamicColor AppColor::surfaceTertiary{rgb(0.918, 0.929, 0.906), grey(0.133)};
const DynamicColor AppColor::accent{rgb(0.459, 0.737, 0.051), rgb(0.745, 0.949, 0.392)};
const DynamicColor AppColor::gold{rgb(0.851, 0.631, 0.078), rgb(1.0, 0.78, 0.239)};
const DynamicColor AppColor::textPrimary{grey(0.071), white()};
const DynamicColor AppColor::textSecondary{grey(0.4), grey(0.533)};
const DynamicColor AppColor::textBody{grey(0.071, 0.8), white(0.8)};
const DynamicColor AppColor::textTertiary{grey(0.6), grey(0.4)};
const DynamicColor AppColor::textMuted{black(0.4), white(0.5)};
// On white, grey 0.56 has a contrast of about 3.2:1; 0.6 would fall to about 2.9:1, below the 3:1
// this token must keep.
const DynamicColor AppColor::controlTrack{grey(0.56), grey(0.4)};
const DynamicColor AppColor::danger = fixed("#EF4444");
const DynamicColor AppColor::warning = fixed("#F59E0B");
const DynamicColor AppColor::success = fixed("#22C55E");
const DynamicColor AppColor::border{rgb(0.2, 0.239, 0.149, 0.1), white(0.1)};
const DynamicColor AppColor::borderStrong{rgb(0.2, 0.239, 0.149, 0.15), white(0.2)};
const DynamicColor AppColor::shadow{rgb(0.149, 0.188, 0.122, 0.12), black(0.35)};
const DynamicColor AppColor::glass{white(0.7), white(0.06)};

} // namespace orv
