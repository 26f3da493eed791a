#pragma once

#include <string>

namespace orv {

// A failure of the transport itself: nothing usable came back from the server. These reach
// callers unchanged; telling "offline" from "try again" apart is the caller's business.
struct TransportError {
  enum class Code {
    cancelled,
    timedOut,
    cannotFindHost,
    cannotConnectToHost,
    networkConnectionLost,
    secureConnectionFailed,
    unsupportedURL,
    other,
  };
  Code code = Code::other;
  std::string detail; // the HTTP layer's own account, for logs

  std::string description() const;
};

} // namespace orv
