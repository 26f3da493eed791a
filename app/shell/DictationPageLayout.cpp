#include "app/shell/DictationPageLayout.h"

namespace orv {

std::optional<bool> dictationCompactChange(double naturalHeight, double viewportHeight,
                                           bool isCompact) {
  if (naturalHeight <= 0 || viewportHeight <= 0)
    return std::nullopt;
  const bool wanted = naturalHeight > viewportHeight;
  if (wanted == isCompact)
    return std::nullopt;
  return wanted;
}

bool dictationFadeVisible(double scrollRemaining) {
  return scrollRemaining > 8;
}

} // namespace orv
