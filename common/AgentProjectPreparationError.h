#pragma once

#include "base/DomainError.h"

#include <string>

namespace orv {

// The form of every project-preparation failure, on both sides of the launcher's socket.
struct AgentProjectPreparationError {
  static constexpr const char* domain = "AgentProjectPreparation";
  static constexpr int code = 1;
  static constexpr const char* failedText = "Project preparation failed.";
  static constexpr const char* timedOutText = "Project preparation timed out.";

  static DomainError make(std::string message) {
    return DomainError(domain, code, std::move(message));
  }
};

} // namespace orv
