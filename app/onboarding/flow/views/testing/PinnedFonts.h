#pragma once

namespace orv::testing {

// Pins the application font to DejaVu Sans (serif texts to DejaVu Serif), so that measured
// texts are the same on every machine; needs the fonts-dejavu-core package. Call after the
// QApplication exists.
void pinDejaVuFonts();

} // namespace orv::testing
