#include "services/ambrelle/GoogleAmbrelle.h"

#include "common/WindowTitleHost.h"
#include "platform/accessibility/FocusedBrowserHost.h"

namespace orv {

GoogleAmbrelle::GoogleAmbrelle(Accessibility& accessibility, const Clock& clock)
    : accessibility_(accessibility), clock_(clock) {}

std::optional<std::string> GoogleAmbrelle::browserHost(int processIdentifier) const {
  return focusedBrowserHost(processIdentifier, accessibility_, clock_);
}

std::optional<std::string> GoogleAmbrelle::hostFromTitle(const std::optional<std::string>& title) {
  return hostFromWindowTitle(title);
}

} // namespace orv
