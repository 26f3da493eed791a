#pragma once

#include "base/RawEnum.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace orv {

// How the agent connection page tells the user to register the relay: paste the line into
// the agent ("mcp") or run it in a terminal ("cli").
enum class AgentConnectMode { mcp, cli };

template <> struct EnumCases<AgentConnectMode> {
  static constexpr std::string_view typeName = "AgentConnectMode";
  static constexpr std::array cases{std::pair{AgentConnectMode::mcp, std::string_view("mcp")},
                                    std::pair{AgentConnectMode::cli, std::string_view("cli")}};
};

inline std::optional<AgentConnectMode> agentConnectMode(std::string_view raw) {
  return fromRawValue<AgentConnectMode>(raw);
}

} // namespace orv
