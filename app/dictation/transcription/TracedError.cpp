#include "app/dictation/transcription/TracedError.h"

namespace orv {

int64_t urlLoadingErrorCode(TransportError::Code code) {
  switch (code) {
  case TransportError::Code::cancelled:
    return -999;
  case TransportError::Code::timedOut:
    return -1001;
  case TransportError::Code::unsupportedURL:
    return -1002;
  case TransportError::Code::cannotFindHost:
    return -1003;
  case TransportError::Code::cannotConnectToHost:
    return -1004;
  case TransportError::Code::networkConnectionLost:
    return -1005;
  case TransportError::Code::secureConnectionFailed:
    return -1200;
  case TransportError::Code::other:
    return -1;
  }
  return -1;
}

TracedError TracedError::of(const TransportError& error) {
  return {"URLError", urlLoadingErrorCode(error.code)};
}

TracedError TracedError::of(const NetworkError&) {
  return {"NetworkError", std::nullopt};
}

void traceRequestFailure(const std::string& label, const TracedError& error, TraceLog& log) {
  std::string line = log.timestamp() + " " + label + " error=" + error.typeName;
  if (error.urlCode)
    line += " urlcode=" + std::to_string(*error.urlCode);
  log.append(line + "\n");
}

} // namespace orv
