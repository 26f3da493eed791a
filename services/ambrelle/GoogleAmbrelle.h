#pragma once

#include "base/Clock.h"
#include "platform/accessibility/Accessibility.h"

#include <optional>
#include <string>

namespace orv {

// The detector service's readers of other applications' windows. Holds no state between
// requests.
class GoogleAmbrelle {
public:
  explicit GoogleAmbrelle(Accessibility& accessibility, const Clock& clock = Clock::system());

  // The host of the address the browser's focused window shows (as the address writes it),
  // else the host its title names; nothing without trust, after 0.25 s, or when neither gives
  // one. The same walk as the application's own reader.
  std::optional<std::string> browserHost(int processIdentifier) const;
  // The host a window title names (the application's title table).
  static std::optional<std::string> hostFromTitle(const std::optional<std::string>& title);

private:
  Accessibility& accessibility_;
  const Clock& clock_;
};

} // namespace orv
