/*
 * Turns an error kind into its user-facing sentence, built once in the constructor and kept for
 * what().
 */
#include "common/AgentCLIError.h"

namespace orv {

AgentCLIError::AgentCLIError(Kind k, std::string name) : kind(k), toolName(std::move(name)) {
  // what() hands out a pointer into this string, so the text has to live in the object; changing
  // kind or toolName afterwards leaves it as it was.
  what_ = description();
}

std::string AgentCLIError::description() const {
  switch (kind) {
  case Kind::missingExecutable:
    return toolName + " was not found. Install its CLI or choose the executable path, then sign "
                      "in through that CLI.";
  case Kind::invalidArguments:
    return "Custom arguments must be a JSON array of strings containing {prompt} or "
           "{request_file}.";
  case Kind::emptyTask:
    return "Describe what you want the agent to do.";
  case Kind::emptyNote:
    return "This note has no text to send yet.";
  case Kind::terminalUnavailable:
    return "Terminal could not open the handoff. Check that Terminal is installed and try again.";
  case Kind::helperUnavailable:
    return "The CLI helper did not respond. Reopen Orvindle and try again.";
  }
  // Reached only when kind holds a value outside the enumerators.
  return {};
}

} // namespace orv
