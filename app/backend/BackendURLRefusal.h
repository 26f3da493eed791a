#pragma once

#include <string>

namespace orv {

// Why a backend base address given from outside the build is not used.
struct BackendURLRefusal {
  enum class Code {
    notAnAddress,       // not an absolute http or https URL
    plainHttpToRemote,  // plain http to a host other than loopback
    queryOrFragment,    // request paths are appended to the base: it cannot end in "?..." or "#..."
    carriesCredentials, // a user name or password inside the address
  };
  Code code = Code::notAnAddress;

  std::string description() const;
};

} // namespace orv
