#pragma once

#include "app/backend/NetworkError.h"
#include "app/dictation/transcription/TraceLog.h"
#include "platform/http/TransportError.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace orv {

// An error as a request-failure line names it: the name of its type and, for a URL-loading
// error (a transport failure), its URL-loading code.
struct TracedError {
  std::string typeName;
  std::optional<int64_t> urlCode;

  static TracedError of(const TransportError& error);
  static TracedError of(const NetworkError& error);
  // Any failure: the two above by their rules, others by their type's own name.
  static TracedError of(const std::exception_ptr& error);
};

// The URL-loading codes of the transport failures, the one table of them:
// cancelled -999, timed out -1001, unsupported URL -1002, cannot find host -1003,
// cannot connect to host -1004, connection lost -1005, secure connection failed -1200,
// anything else -1 (unknown).
int64_t urlLoadingErrorCode(TransportError::Code code);

// Writes "<time> <label> error=<type>[ urlcode=<code>]" to the trace log.
void traceRequestFailure(const std::string& label, const TracedError& error,
                         TraceLog& log = TraceLog::shared());

} // namespace orv
