/*
 * Converts hex text and palette colours to QColor. The two speaker colours are built on first use
 * and returned by reference, which stays valid until the program ends, so callers need not copy
 * them.
 */
#include "app/onboarding/scenes/views/OnbMtgColors.h"

#include "app/design/Rgba.h"

namespace orv {

QColor OnbMtgColors::hex(const char* text) {
  const Rgba c = colorFromHex(text);
  return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

const QColor& OnbMtgColors::meetingLime() {
  static const QColor lime = hex("#A3E635");
  return lime;
}

const QColor& OnbMtgColors::meetingBlue() {
  static const QColor blue = hex("#60A5FA");
  return blue;
}

QColor OnbMtgColors::theme(const DynamicColor& color, bool dark) {
  const Rgba c = color.resolved(dark);
  return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

} // namespace orv
