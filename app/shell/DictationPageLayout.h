#pragma once

#include <optional>

namespace orv {

// The dictation page's layout rules, kept apart from its widgets.

// The page turns compact when its full-size content is taller than the visible area and back
// when the area is at least as tall; nothing is decided before both heights are known. Gives
// the new state when it changes, else nothing.
std::optional<bool> dictationCompactChange(double naturalHeight, double viewportHeight,
                                           bool isCompact);

// The bottom fade shows only while more than 8 points of the page lie below the visible area.
bool dictationFadeVisible(double scrollRemaining);

} // namespace orv
