#pragma once

#include "base/CaseNamedError.h"

#include <stdexcept>
#include <string>

namespace orv {

// A failure of a call to the local language model server.
struct LocalModelError : std::runtime_error, CaseNamedError {
  enum class Code {
    notConfigured,         // no usable loopback address is set
    unreachable,           // nothing answers at the address
    timedOut,              // the server stopped sending
    cancelled,             // the caller gave up on the call
    contextWindowExceeded, // the request does not fit the model's context
    serverError,           // any other HTTP status than 200
    malformedReply,        // the reply is not a chat completion
    unencodableText,       // the text to send is not UTF-8
    other,                 // the transport failed otherwise
  };

  Code code;
  int status = 0; // serverError and contextWindowExceeded: the HTTP status

  explicit LocalModelError(Code code, int status = 0);

  // What the user is told.
  std::string description() const;

  std::string errorTypeName() const override { return "LocalModelError"; }
  std::string errorCaseDescription() const override; // the case's name
};

} // namespace orv
