#pragma once

#include "common/AgentCLIConfiguration.h"
#include "common/AgentCLIProvider.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orv {

// The fixed instruction a handoff gives the agent (seven lines, no line feed at the end).
const std::string& handoffInstruction();

// The arguments (without the executable) that start `provider` on a handoff whose request file
// is `requestFile`. Known tools get their fixed options, "--model" with the trimmed model when
// there is one, and the instruction last. A custom tool's list is its argument template, which
// must be a JSON array of strings with "{prompt}" or "{request_file}" in some element; in each
// element "{prompt}", then "{request_file}", then "{model}" are replaced. Throws
// AgentCLIError::invalidArguments for a bad template, or a model holding NUL.
std::vector<std::string> handoffArguments(AgentCLIProvider provider,
                                          const AgentCLIConfiguration& configuration,
                                          const std::filesystem::path& requestFile);

} // namespace orv
