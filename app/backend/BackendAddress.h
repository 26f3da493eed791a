#pragma once

#include <string>

namespace orv {

// The address the backend client sends to; the rules every address must meet are HttpAddress's.
class BackendAddress {
public:
  // The base address of this build (a value of the build configuration).
  static const std::string& standard();
};

} // namespace orv
