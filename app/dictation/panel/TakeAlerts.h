#pragma once

#include <string>
#include <vector>

namespace orv {

// The modal notices of a take. The application shows them as message boxes; tests answer them.
class TakeAlerts {
public:
  struct Alert {
    std::string message;
    std::string informative;
    std::vector<std::string> buttons; // the first is the default; none: one "OK"
  };
  virtual ~TakeAlerts() = default;
  // Shows the alert modally; the index of the button chosen.
  virtual int show(const Alert& alert) = 0;
};

} // namespace orv
