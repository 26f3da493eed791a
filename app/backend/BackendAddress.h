#pragma once

#include <string>

namespace orv {

// The address the backend client sends to; the rules every address must meet are HttpAddress's.
class BackendAddress {
public:
  // The base address of this build (a value of the build configuration).
  static const std::string& standard();
  // The one form two addresses of the same server share: scheme, host, port and path as
  // written, the scheme and host in lower case, without trailing slashes.
  static std::string canonical(const std::string& address);
};

} // namespace orv
