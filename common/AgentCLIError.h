#pragma once

#include <exception>
#include <string>

namespace orv {

// What can go wrong handing work to an agent tool; the description is the text users see, and
// the text the launcher replies.
struct AgentCLIError : std::exception {
  enum class Kind {
    missingExecutable, // `toolName` is the tool's display name
    invalidArguments,
    emptyTask,
    emptyNote,
    terminalUnavailable,
    helperUnavailable,
  };

  Kind kind = Kind::helperUnavailable;
  std::string toolName;

  explicit AgentCLIError(Kind k, std::string name = {});
  static AgentCLIError missingExecutable(std::string displayName) {
    return AgentCLIError(Kind::missingExecutable, std::move(displayName));
  }

  std::string description() const;
  const char* what() const noexcept override { return what_.c_str(); }
  bool operator==(const AgentCLIError& other) const {
    return kind == other.kind && toolName == other.toolName;
  }

private:
  std::string what_;
};

} // namespace orv
