/*
 * Maps the generic font families to DejaVu faces and makes DejaVu Sans the application font.
 */
#include "app/onboarding/flow/views/testing/PinnedFonts.h"

#include <QApplication>
#include <QFont>

namespace orv::testing {

void pinDejaVuFonts() {
  QFont::insertSubstitution("Serif", "DejaVu Serif");
  QFont::insertSubstitution("Sans Serif", "DejaVu Sans");
  QApplication::setFont(QFont("DejaVu Sans"));
}

} // namespace orv::testing
