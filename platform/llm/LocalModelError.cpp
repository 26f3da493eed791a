/*
 * Gives each failure code two texts: a fixed case name, which also serves as what(), and a
 * sentence for the user. Both switches end in a fallback for `other`.
 */
#include "platform/llm/LocalModelError.h"

namespace orv {
namespace {

const char* caseName(LocalModelError::Code code) {
  using C = LocalModelError::Code;
  // Without a default label, compilers that check enum switches can point out a new code that has
  // no name yet. `other` breaks out to the final return, which also covers a value outside the
  // enum.
  switch (code) {
  case C::notConfigured:
    return "notConfigured";
  case C::unreachable:
    return "unreachable";
  case C::timedOut:
    return "timedOut";
  case C::cancelled:
    return "cancelled";
  case C::contextWindowExceeded:
    return "contextWindowExceeded";
  case C::serverError:
    return "serverError";
  case C::malformedReply:
    return "malformedReply";
  case C::unencodableText:
    return "unencodableText";
  case C::other:
    break;
  }
  return "other";
}

} // namespace

LocalModelError::LocalModelError(Code code, int status)
    : std::runtime_error(caseName(code)), code(code), status(status) {}

std::string LocalModelError::errorCaseDescription() const {
  return caseName(code);
}

std::string LocalModelError::description() const {
  using C = Code;
  switch (code) {
  case C::notConfigured:
    return "No local language model is set up.";
  case C::unreachable:
    return "The local language model server does not answer.";
  case C::timedOut:
    return "The local language model server stopped answering.";
  case C::cancelled:
    return "The request to the local language model was cancelled.";
  case C::contextWindowExceeded:
    return "The text is too long for the local language model.";
  case C::serverError:
    // The only sentence that shows the status, as in "failed (HTTP 500)."; contextWindowExceeded
    // may carry one too, but its text leaves it out.
    return "The local language model server failed (HTTP " + std::to_string(status) + ").";
  case C::malformedReply:
    return "The local language model gave an answer that could not be read.";
  case C::unencodableText:
    return "The text could not be sent to the local language model.";
  case C::other:
    break;
  }
  return "The local language model could not be reached.";
}

} // namespace orv
