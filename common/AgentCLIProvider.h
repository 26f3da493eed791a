#pragma once

#include "base/RawEnum.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace orv {

// The coding-agent command-line tool a handoff goes to. Its raw value is its text in JSON and on
// the launcher's socket; parsing is exact and case-sensitive ("Claude" is no provider).
enum class AgentCLIProvider { codex, claude, gemini, custom };

template <> struct EnumCases<AgentCLIProvider> {
  static constexpr std::string_view typeName = "AgentCLIProvider";
  static constexpr std::array cases{
      std::pair{AgentCLIProvider::codex, std::string_view("codex")},
      std::pair{AgentCLIProvider::claude, std::string_view("claude")},
      std::pair{AgentCLIProvider::gemini, std::string_view("gemini")},
      std::pair{AgentCLIProvider::custom, std::string_view("custom")}};
};

inline std::optional<AgentCLIProvider> agentCLIProvider(std::string_view raw) {
  return fromRawValue<AgentCLIProvider>(raw);
}

// The name the views and the missing-executable text give the tool.
constexpr std::string_view displayName(AgentCLIProvider provider) {
  switch (provider) {
  case AgentCLIProvider::codex:
    return "Codex";
  case AgentCLIProvider::claude:
    return "Claude Code";
  case AgentCLIProvider::gemini:
    return "Gemini CLI";
  case AgentCLIProvider::custom:
    return "Custom CLI";
  }
  return {};
}

} // namespace orv
