/*
 * Builds the chrome's colours from packed red, green and blue bytes with an opacity from 0 to 1.
 */
#pragma once

#include <QColor>

namespace orv {

// The colours the mock window and browser chrome share.
struct ChromeColors {
  // The highest of the three bytes is red and the lowest blue: 0xDFE3E7 gives 223, 227 and 231.
  static QColor rgb(unsigned rgb, double opacity = 1) {
    QColor c((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    c.setAlphaF(float(opacity));
    return c;
  }
  static QColor tabStrip() { return rgb(0xDFE3E7); }
  static QColor titleBar() { return rgb(0xF0F2F5); }
  static QColor addressField() { return rgb(0xEDF2FA); }
  static QColor darkText() { return rgb(0x1F1F1F); }
  static QColor iconGrey() { return rgb(0x474747); }
  static QColor addressPath() { return rgb(0x5F6368); }
  static QColor avatar() { return rgb(0x7B61FF); }
  static QColor black(double opacity) { return rgb(0, opacity); }
  static QColor white(double opacity = 1) { return rgb(0xFFFFFF, opacity); }
};

} // namespace orv
