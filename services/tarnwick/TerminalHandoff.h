#pragma once

#include "common/AgentCLIConfiguration.h"
#include "common/AgentCLIProvider.h"
#include "common/AgentCLIRequest.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orv {

// A handoff: a private folder holding "request.json" and the zsh script "Open agent.command",
// which a terminal window runs to start the agent tool in that folder.
class TerminalHandoff {
public:
  static constexpr const char* requestFileName = "request.json";
  static constexpr const char* scriptFileName = "Open agent.command";
  static constexpr const char* shell = "/bin/zsh";
  static constexpr const char* terminalName = "x-terminal-emulator";

  // $XDG_DATA_HOME/Orvindle/Agent Handoffs.
  static std::filesystem::path handoffRoot();

  // Text single-quoted for a shell: each ' inside becomes '"'"'.
  static std::string shellQuoted(const std::string& text);

  // The script's lines: the shebang, strict mode, a private umask, the folder, a fixed PATH ahead
  // of the terminal's own, the API-key variables unset for the known tools, and the exec of the
  // tool with its arguments. Everything from outside is single-quoted.
  static std::string handoffScript(const std::filesystem::path& executable,
                                   const std::vector<std::string>& arguments,
                                   const std::filesystem::path& folder, AgentCLIProvider provider);

  // Checks the request, resolves the tool and its arguments, then writes a new folder (0700)
  // under `baseFolder` with "request.json" (0600: pretty, sorted keys, ISO-8601 dates) and the
  // script (0700). Returns the script's path. Throws AgentCLIError, or std::system_error for a
  // file that could not be written. Nothing stays on disk after a failure.
  static std::filesystem::path prepareHandoffFolder(AgentCLIProvider provider,
                                                    const AgentCLIConfiguration& configuration,
                                                    const AgentCLIRequest& request,
                                                    const std::filesystem::path& baseFolder);

  // The request file's text.
  static std::string requestFileText(const AgentCLIRequest& request);

  // Starts "x-terminal-emulator -e <script>" (found on PATH, run directly and detached) and
  // returns once the terminal process runs. No terminal, or no /bin/zsh to run the script, is
  // AgentCLIError::terminalUnavailable; a start failure is a std::system_error with its reason.
  static void openInTerminal(const std::filesystem::path& script);
};

} // namespace orv
