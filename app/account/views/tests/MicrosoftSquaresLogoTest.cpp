#include "app/account/views/MicrosoftSquaresLogo.h"
#include "app/account/views/tests/AccountViewsTestApp.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace orv;

namespace {
QApplication& app() {
  return orv::test::accountViewsApp();
}
} // namespace

TEST(MicrosoftSquaresLogo, FourSquaresOfTheBrandColoursWithGapsBetween) {
  app();
  MicrosoftSquaresLogo logo;
  EXPECT_EQ(logo.sizeHint(), QSize(18, 18));
  logo.resize(logo.sizeHint());
  // Drawn at twice the size so that every half point is a whole pixel.
  QImage image(36, 36, QImage::Format_ARGB32);
  image.setDevicePixelRatio(2);
  image.fill(Qt::transparent);
  logo.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

  // The 17.5-point frame sits centred in 18 points: squares start at 0.25 and 9.75.
  struct Probe {
    int x, y;
    QRgb colour;
  } probes[] = {
      {8, 8, qRgb(242, 80, 34)},   {27, 8, qRgb(127, 186, 0)}, {8, 27, qRgb(0, 164, 239)},
      {27, 27, qRgb(255, 185, 0)}, {2, 2, qRgb(242, 80, 34)},  {32, 32, qRgb(255, 185, 0)},
  };
  auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
  for (const auto& p : probes) {
    QRgb got = image.pixel(p.x, p.y);
    EXPECT_EQ(qAlpha(got), 255) << p.x << "," << p.y;
    EXPECT_TRUE(near(qRed(got), qRed(p.colour)) && near(qGreen(got), qGreen(p.colour)) &&
                near(qBlue(got), qBlue(p.colour)))
        << p.x << "," << p.y << ": " << std::hex << got;
  }
  // The 1.5-point gaps (pixels 16.5 to 19.5) stay empty.
  for (QPoint empty : {QPoint(18, 8), QPoint(8, 18), QPoint(18, 18), QPoint(18, 30)})
    EXPECT_EQ(qAlpha(image.pixel(empty)), 0) << empty.x() << "," << empty.y();
}
