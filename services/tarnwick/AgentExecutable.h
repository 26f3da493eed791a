#pragma once

#include "common/AgentCLIConfiguration.h"
#include "common/AgentCLIProvider.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The home folder of the real user: the user database's entry, else $HOME.
std::string agentHomeDirectory();

// "~/x" becomes HOME + "/x"; a lone "~" or "~user" stays as it is.
std::string expandAgentHome(const std::string& text, const std::string& home);

// The entries of a PATH value that begin with "/", in order; empty and relative ones are dropped.
std::vector<std::string> absolutePathEntries(const std::optional<std::string>& path);

// An existing file, not a folder, that this process may execute.
bool isExecutableFile(const std::string& path);

// Where agent tools are looked for, in order: four folders under `home`, four fixed folders,
// then every absolute entry of `path` in its order (not de-duplicated).
std::vector<std::string> agentSearchDirectories(const std::string& home,
                                                const std::optional<std::string>& path);

// The tool's default executable name ("codex", "claude", "gemini"; empty for custom).
std::string defaultExecutableName(AgentCLIProvider provider);

// The executable a provider's configuration names: the configured path (trimmed, "~/"
// expanded) or the tool's default name, tried as is when it begins with "/", else in each search
// folder in order; the first regular executable file wins. Never fails: nothing is the caller's
// to report. The bookmark is passed through untouched; there are none to resolve here. `home`
// is what "~/" stands for.
std::optional<std::filesystem::path>
resolveAgentExecutable(AgentCLIProvider provider, const AgentCLIConfiguration& configuration,
                       const std::vector<std::string>& searchDirectories,
                       const std::string& home = agentHomeDirectory());

// The search folders for the current user and this process's PATH.
std::vector<std::string> currentAgentSearchDirectories();

// The executable's folder followed by `searchDirectories`, joined with ":".
std::string agentPathValue(const std::filesystem::path& executable,
                           const std::vector<std::string>& searchDirectories);

// The environment of a hidden agent child: `environment` without the API-key and endpoint
// variables, PATH set to the executable's folder and the current search folders.
std::map<std::string, std::string>
agentChildEnvironment(std::map<std::string, std::string> environment,
                      const std::filesystem::path& executable);

} // namespace orv
