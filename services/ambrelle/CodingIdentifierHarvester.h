#pragma once

#include "platform/accessibility/Accessibility.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The code identifiers the user can see in the application being dictated into: the title of
// its focused window and the end of its focused text field (never a password field, never a
// field of another process), picked out and ranked best first.
class CodingIdentifierHarvester {
public:
  static constexpr std::size_t kResultLimit = 40;
  // Each request of a harvest to the application; from the first harvest on, the service's
  // other reads without a bound of their own have it too.
  static constexpr std::chrono::milliseconds kRequestTimeout{300};
  static bool hasHarvested();

  // At most 40 identifiers of the process's focused window and field, best first; none without
  // accessibility trust. Each request to the application is bounded at 0.3 s.
  static std::vector<std::string> harvest(Accessibility& accessibility, int processIdentifier);
  // The desktop's focused element when it belongs to the process; none otherwise.
  static AccessibilityElementRef focusedElement(Accessibility& accessibility,
                                                int processIdentifier);
  static bool isSecure(Accessibility& accessibility, const AccessibilityElement& element);
  // The end of the element's text (its last 12,000 UTF-16 units); empty when it cannot be read
  // or the whole text, read because the end could not be, is longer than 50,000 units.
  static std::string readText(Accessibility& accessibility, const AccessibilityElement& element);

  // The identifiers of a text (its last 12,000 characters; URLs and e-mail addresses blanked):
  // camelCase, PascalCase, snake_case, kebab-case, file names and paths with their last piece;
  // the most frequent first, ties to the one seen last. At most `limit`.
  static std::vector<std::string> identifiers(std::string_view text, std::size_t limit);
  static bool isIdentifierLike(std::string_view word);
  // The text with every URL ("[A-Za-z][A-Za-z0-9+.-]*://\S+") and e-mail address ("\S+@\S+")
  // replaced by one space, as those patterns' replacement would, in time linear in the text
  // (the patterns' own search takes quadratic time over a long run without spaces).
  static std::string withoutURLsAndEmails(std::string_view text);
  // A word shaped like a token or key (a published key prefix, or long mixed-case with digits).
  static bool looksLikeSecret(std::string_view word);
};

} // namespace orv
