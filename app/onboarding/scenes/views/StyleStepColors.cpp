/*
 * Hands out the colours as copies of local statics, each built on its first call, so none depends
 * on the order in which files initialise their globals.
 */
#include "app/onboarding/scenes/views/StyleStepColors.h"

namespace orv {

QColor StyleStepColors::bubbleFill() {
  static const QColor c = QColor::fromRgbF(0.07f, 0.07f, 0.09f);
  return c;
}

QColor StyleStepColors::rowFill() {
  static const QColor c = QColor::fromRgbF(0.11f, 0.11f, 0.13f);
  return c;
}

QColor StyleStepColors::hairline() {
  static const QColor c = QColor::fromRgbF(1, 1, 1, 0.1f);
  return c;
}

QColor StyleStepColors::mutedLabel() {
  static const QColor c = QColor::fromRgbF(0.65f, 0.65f, 0.7f);
  return c;
}

} // namespace orv
