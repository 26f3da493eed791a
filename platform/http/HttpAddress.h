#pragma once

#include <string>

namespace orv {

// Rules for the addresses an HTTP session sends to.
class HttpAddress {
public:
  // True when `url` is an absolute http or https URL whose every character is allowed by
  // RFC 3986 (a "%" must start an escape); anything else is not a URL the session sends.
  static bool isWellFormed(const std::string& url);
  // Well formed and either https, or plain http to a loopback host (localhost, 127.0.0.0/8, ::1).
  static bool isPermitted(const std::string& url);
  // localhost, 127.0.0.0/8 or ::1, in any letter case and with or without IPv6 brackets.
  static bool isLoopbackHost(const std::string& host);
};

} // namespace orv
