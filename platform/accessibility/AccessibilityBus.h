#pragma once

#include <optional>
#include <string>

namespace orv {

// The session's accessibility bus, as org.a11y.Bus on the session bus announces it. Each call
// waits at most `timeoutMs` for the session bus.
class AccessibilityBus {
public:
  // org.a11y.Status IsEnabled; none when the session bus or org.a11y.Bus does not answer.
  static std::optional<bool> enabled(int timeoutMs);
  // Sets IsEnabled (applications started afterwards expose their widgets); false on failure.
  static bool enable(int timeoutMs, std::string* error = nullptr);
  // The bus's address (GetAddress).
  static std::optional<std::string> address(int timeoutMs);
};

} // namespace orv
