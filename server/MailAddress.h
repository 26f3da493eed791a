#pragma once

#include <string>

namespace orv {

// What the server mails to: a plain "local@domain" of printable ASCII with a dotted domain,
// nothing that could end an SMTP path or a header ("<>\",;()[]\\", white space, control
// characters). Checked at sign-up and again before a mail is built.
class MailAddress {
public:
  static bool isPlain(const std::string& address);
  // Any byte outside ASCII: the server sends no SMTPUTF8, so such an address gets no mail.
  static bool hasNonAscii(const std::string& address);
};

} // namespace orv
