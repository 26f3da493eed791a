/*
 * Locates an agent's executable and prepares the environment its process runs in. A configured
 * path or default name is resolved against an ordered folder list, built from the home folder,
 * fixed locations and the absolute entries of PATH. The same kind of list, headed by the
 * executable's own folder, becomes the child's PATH. A failed lookup gives an empty result instead
 * of an error.
 */
#include "services/tarnwick/AgentExecutable.h"

#include "base/TextJoin.h"
#include "base/TextTrimming.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace orv {

std::string agentHomeDirectory() {
  // sysconf returns -1 when the system sets no limit, hence the fallback size.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives 0 with `found` null, so both are tested. The strings of `entry`
  // point into `buffer`; returning copies the folder before the buffer goes.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir)
    return found->pw_dir;
  const char* home = std::getenv("HOME");
  return home ? home : "";
}

std::string expandAgentHome(const std::string& text, const std::string& home) {
  // Dropping just the "~" keeps the slash: "~/bin/x" with home "/h" gives "/h/bin/x".
  if (text.starts_with("~/"))
    return home + text.substr(1);
  return text;
}

std::vector<std::string> absolutePathEntries(const std::optional<std::string>& path) {
  std::vector<std::string> out;
  if (!path)
    return out;
  size_t from = 0;
  // The last entry has no colon behind it, so it is taken before the return. "/a::b:/c" gives "/a"
  // and "/c"; an empty entry would otherwise mean the current directory.
  for (;;) {
    size_t colon = path->find(':', from);
    std::string entry = path->substr(from, colon == std::string::npos ? colon : colon - from);
    if (entry.starts_with("/"))
      out.push_back(entry);
    if (colon == std::string::npos)
      return out;
    from = colon + 1;
  }
}

bool isExecutableFile(const std::string& path) {
  struct stat st {};
  // stat follows links, so a link to an executable counts. Folders are excluded first because X_OK
  // on a folder only means it can be entered.
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> agentSearchDirectories(const std::string& home,
                                                const std::optional<std::string>& path) {
  // These come before PATH, so they are searched even when PATH lacks them, and win over a tool of
  // the same name further on.
  std::vector<std::string> out = {
      home + "/.local/bin", home + "/.npm-global/bin", home + "/.volta/bin", home + "/.bun/bin",
      "/opt/homebrew/bin",  "/usr/local/bin",          "/usr/bin",           "/bin"};
  auto entries = absolutePathEntries(path);
  out.insert(out.end(), entries.begin(), entries.end());
  return out;
}

std::vector<std::string> currentAgentSearchDirectories() {
  const char* path = std::getenv("PATH");
  return agentSearchDirectories(agentHomeDirectory(),
                                path ? std::optional<std::string>(path) : std::nullopt);
}

std::string defaultExecutableName(AgentCLIProvider provider) {
  return provider == AgentCLIProvider::custom ? std::string() : std::string(rawValue(provider));
}

std::optional<std::filesystem::path>
resolveAgentExecutable(AgentCLIProvider provider, const AgentCLIConfiguration& configuration,
                       const std::vector<std::string>& searchDirectories, const std::string& home) {
  std::string name = TextTrimming::trimmed(configuration.executablePath);
  // Blank configuration falls back to the default name; for the custom provider that is empty too,
  // so the next test ends the lookup.
  name = name.empty() ? defaultExecutableName(provider) : expandAgentHome(name, home);
  // c_str() would stop at a NUL, and the file tested would not be the one named.
  if (name.empty() || name.find('\0') != std::string::npos)
    return std::nullopt;
  // An absolute path that fails is final: the search folders are not tried in its place.
  if (name.starts_with("/"))
    return isExecutableFile(name) ? std::optional<std::filesystem::path>(name) : std::nullopt;
  for (const auto& directory : searchDirectories) {
    // A relative name may contain slashes: "tools/x" is looked for as "tools/x" under each folder.
    std::string candidate = directory + "/" + name;
    if (isExecutableFile(candidate))
      return std::filesystem::path(candidate);
  }
  return std::nullopt;
}

std::string agentPathValue(const std::filesystem::path& executable,
                           const std::vector<std::string>& searchDirectories) {
  // The executable's folder goes first, so helpers installed beside it are found before others of
  // the same name. A folder that is also in the search list appears twice.
  std::vector<std::string> entries = {executable.parent_path().string()};
  entries.insert(entries.end(), searchDirectories.begin(), searchDirectories.end());
  return TextJoin::joined(entries, ":");
}

std::map<std::string, std::string>
agentChildEnvironment(std::map<std::string, std::string> environment,
                      const std::filesystem::path& executable) {
  static const char* const removed[] = {"OPENAI_API_KEY",         "CODEX_API_KEY",
                                        "ANTHROPIC_API_KEY",      "ANTHROPIC_AUTH_TOKEN",
                                        "GEMINI_API_KEY",         "GOOGLE_API_KEY",
                                        "ANTHROPIC_BASE_URL",     "CLAUDE_CODE_USE_BEDROCK",
                                        "CLAUDE_CODE_USE_VERTEX", "CLAUDE_CODE_USE_FOUNDRY"};
  // `environment` is a copy, so the caller's map keeps these. Names match exactly, and erasing an
  // absent one does nothing.
  for (const char* name : removed)
    environment.erase(name);
  // Replaces any PATH in `environment`; the new value derives from this process's own PATH, not
  // from the one passed in.
  environment["PATH"] = agentPathValue(executable, currentAgentSearchDirectories());
  return environment;
}

} // namespace orv
