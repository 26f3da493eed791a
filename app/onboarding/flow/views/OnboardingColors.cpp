/*
 * Supplies the onboarding's colours, some from the palette's dark entries and the others as fixed
 * values. Nothing here asks for the system's appearance, so the pages stay dark under a light
 * theme.
 */
#include "app/onboarding/flow/views/OnboardingColors.h"

#include "app/dictation/take/views/Palette.h"

namespace orv {

QColor OnboardingColors::accent() {
  return Palette::accent.dark;
}

QColor OnboardingColors::background() {
  return Qt::black;
}

QColor OnboardingColors::card() {
  return QColor::fromRgbF(0.133f, 0.133f, 0.133f);
}

// Shares its palette entry with surface(), so changing that entry changes both.
QColor OnboardingColors::cardBackground() {
  return Palette::surface.dark;
}

QColor OnboardingColors::hairline() {
  return Palette::hairline.dark;
}

QColor OnboardingColors::textSecondary() {
  return Palette::textSecondary.dark;
}

QColor OnboardingColors::textTertiary() {
  return Palette::textTertiary.dark;
}

QColor OnboardingColors::danger() {
  return Palette::danger.dark;
}

QColor OnboardingColors::surface() {
  return Palette::surface.dark;
}

QColor OnboardingColors::keyFill() {
  return QColor::fromRgbF(0.16f, 0.16f, 0.19f);
}

QColor OnboardingColors::buttonFill() {
  return QColor::fromRgbF(0.22f, 0.22f, 0.26f);
}

// The opacity must lie in 0 to 1, the range fromRgbF() accepts.
QColor OnboardingColors::white(double opacity) {
  return QColor::fromRgbF(1, 1, 1, float(opacity));
}

} // namespace orv
