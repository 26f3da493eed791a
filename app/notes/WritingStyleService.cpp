/*
 * Fills the styles and the active id from two separate settings, so one still loads when the other
 * is missing or malformed.
 */
#include "app/notes/WritingStyleService.h"

#include "base/CanonicalUUID.h"

namespace orv {

// During construction this runs the class's own loadStyles, even if a derived class overrides it.
WritingStyleService::WritingStyleService(SettingsStore& defaults) : defaults_(defaults) {
  loadStyles();
}

void WritingStyleService::loadStyles() {
  if (auto stored = defaults_.bytes(storageKey)) {
    const std::string text(stored->data.begin(), stored->data.end());
    if (auto decoded = decodeJson<std::vector<WritingStyle>>(text))
      styles.set(std::move(*decoded));
  }
  if (auto active = defaults_.string(activeStyleKey))
    if (auto uuid = canonicalUUID(*active))
      activeStyleId.set(*uuid);
}

} // namespace orv
