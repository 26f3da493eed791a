#pragma once

#include <string>

namespace orv {

// Rules for the addresses the backend client sends to.
class BackendAddress {
public:
  // The base address of this build (a value of the build configuration).
  static const std::string& standard();

  // True when `url` is an absolute http or https URL whose every character is allowed by
  // RFC 3986 (a "%" must start an escape); anything else is not a URL the client sends.
  static bool isWellFormed(const std::string& url);
  // Well formed and either https, or plain http to a loopback host (localhost, 127.0.0.0/8, ::1).
  static bool isPermitted(const std::string& url);
  static bool isLoopbackHost(const std::string& host);
};

} // namespace orv
