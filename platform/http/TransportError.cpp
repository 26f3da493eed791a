/*
 * Maps each transport error code to a fixed English sentence; `detail` is shown for `other` alone.
 */
#include "platform/http/TransportError.h"

namespace orv {

std::string TransportError::description() const {
  switch (code) {
  case Code::cancelled:
    return "The request was cancelled.";
  case Code::timedOut:
    return "The request timed out.";
  case Code::cannotFindHost:
    return "A server with the specified hostname could not be found.";
  case Code::cannotConnectToHost:
    return "Could not connect to the server.";
  case Code::networkConnectionLost:
    return "The network connection was lost.";
  case Code::secureConnectionFailed:
    return "A secure connection to the server could not be made.";
  case Code::unsupportedURL:
    return "Unsupported URL.";
  case Code::other:
    break;
  }
  // A detail of "bad frame" gives "The request failed: bad frame"; an empty one gives the sentence
  // without the colon.
  return detail.empty() ? "The request failed." : "The request failed: " + detail;
}

} // namespace orv
