#pragma once

#include <QColor>

namespace orv {

// The onboarding forces the dark appearance: the palette's dark values and the pages' fixed
// colours.
struct OnboardingColors {
  static QColor accent();         // #BEF264
  static QColor background();     // black
  static QColor card();           // (0.133, 0.133, 0.133)
  static QColor cardBackground(); // #111111
  static QColor hairline();       // white at 10 %
  static QColor textSecondary();  // #888888
  static QColor textTertiary();   // #666666
  static QColor danger();         // #EF4444
  static QColor surface();        // fill of the icon tiles
  static QColor keyFill();        // keycaps and app chips
  static QColor buttonFill();     // the "Allow" button
  static QColor white(double opacity = 1);
};

} // namespace orv
