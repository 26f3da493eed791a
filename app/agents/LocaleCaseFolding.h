#pragma once

#include <string>
#include <string_view>

namespace orv {

// Case folding for case-insensitive containment under the user's current locale: Unicode case
// folding, with the Turkic rules for dotted and dotless i where the locale's language asks for
// them. Diacritics are kept.
class LocaleCaseFolding {
public:
  static std::string folded(std::string_view text);
  // Whether `text` holds `foldedNeedle` (a result of `folded`) once folded; plain ASCII text is
  // searched in place without making a folded copy.
  static bool contains(std::string_view text, std::string_view foldedNeedle);
};

} // namespace orv
