#pragma once

#include <string>

namespace orv {

// One plain-text mail. `kind` names it in the log ("verification", "password reset"), which
// never shows the body: it holds codes and links.
struct OutgoingMail {
  std::string to;
  std::string subject;
  std::string body;
  std::string kind;
};

} // namespace orv
