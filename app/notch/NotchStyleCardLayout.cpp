/*
 * Computes the style card's chip measurements and wording from plain values, with fallbacks for an
 * empty choice list and absent optional texts.
 */
#include "app/notch/NotchStyleCardLayout.h"

#include "base/UnicodeText.h"

#include <algorithm>

namespace orv {

int NotchStyleCardLayout::highlightedSlot(int highlightedIndex, int choiceCount) {
  // With no choices the upper bound stays 0, as std::clamp needs a range that is not reversed.
  return std::clamp(highlightedIndex, 0, std::max(choiceCount - 1, 0));
}

double NotchStyleCardLayout::chipRowWidth(int choiceCount) {
  return std::max(0.0, chipPitch * choiceCount - 8);
}

bool NotchStyleCardLayout::hintsFit(int choiceCount) {
  // Two choices need 16 + 184 + 8 + 65 + 12 = 285; three need 381, one point too many.
  return 16 + chipRowWidth(choiceCount) + 8 + keyHintsWidth + 12 <= cardWidth;
}

std::string NotchStyleCardLayout::questionText(const std::optional<std::string>& question) {
  return question ? *question : "Which style?";
}

std::string NotchStyleCardLayout::sourceName(const NoteSourceContext& source) {
  return source.host ? *source.host : source.appName;
}

std::string NotchStyleCardLayout::chipTooltip(const std::string& displayName) {
  return "Rewrite in " + UnicodeText::lowercased(displayName) + " style";
}

std::string
NotchStyleCardLayout::chipAccessibilityLabel(const std::string& displayName, PocketType style,
                                             const std::optional<PocketType>& suggested) {
  // With no suggestion the comparison is false, so the plain name is returned.
  return suggested == style ? displayName + ", suggested" : displayName;
}

} // namespace orv
