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
  // Whose share of the queue it takes: the address of the client that asked for it.
  std::string requester;
};

} // namespace orv
