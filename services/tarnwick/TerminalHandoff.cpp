/*
 * Hands an agent request to a terminal window in two steps. prepareHandoffFolder writes a private
 * folder holding the request as JSON and a zsh script, and openInTerminal starts the terminal
 * program on such a script. Blank input, a missing tool and unusable arguments are refused before
 * the folder is created, and a failure while its files are written removes it again. The two steps
 * share no memory: what the tool needs travels in the folder and in the script's text.
 */
#include "services/tarnwick/TerminalHandoff.h"

#include "base/Crypto.h"
#include "base/Paths.h"
#include "base/TextTrimming.h"
#include "common/AgentCLIError.h"
#include "common/MeetingDateCoding.h"
#include "services/tarnwick/AgentCommandLine.h"
#include "services/tarnwick/AgentExecutable.h"
#include "services/tarnwick/SpawnSetup.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace orv {

namespace {

std::system_error systemError(int code, const std::string& what) {
  return std::system_error(code, std::generic_category(), what);
}

// Creates `folder` (which must be new) and every missing folder above it, each 0700.
void createPrivateFolder(const fs::path& folder) {
  // For /a/b/c this tries /, /a and /a/b in turn. A folder that already exists answers EEXIST and
  // keeps the mode it has; only the ones made here are set to 0700.
  fs::path partial;
  for (const auto& part : folder.parent_path()) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) == 0)
      ::chmod(partial.c_str(), 0700);
    else if (errno != EEXIST)
      throw systemError(errno, "Could not create the folder \"" + partial.string() + "\"");
  }
  // EEXIST is an error here, unlike above, so a handoff never lands in a folder that was already
  // there. The chmod follows because the umask can take bits away from mkdir's mode.
  if (::mkdir(folder.c_str(), 0700) != 0)
    throw systemError(errno, "Could not create the handoff folder");
  ::chmod(folder.c_str(), 0700);
}

// Writes a new file with exactly `mode`; throws when it cannot be written whole.
void writeNewFile(const fs::path& path, std::string_view bytes, mode_t mode) {
  const std::string what = "Could not save \"" + path.filename().string() + "\"";
  // O_EXCL refuses a name that is already taken, even by a symbolic link. O_CLOEXEC keeps the
  // descriptor out of a process that another thread starts meanwhile.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0)
    throw systemError(errno, what);
  // The umask may have narrowed the mode given to open. From here on errors are kept in `error`
  // instead of thrown, so the descriptor is closed on every path.
  int error = ::fchmod(fd, mode) == 0 ? 0 : errno;
  // One write may take only part of the bytes, so `done` moves on by what was accepted. EINTR just
  // tries again, and empty text skips the loop.
  for (size_t done = 0; !error && done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno != EINTR)
      error = errno;
    else if (n > 0)
      done += static_cast<size_t>(n);
  }
  // Closing can report a write that failed late; an earlier error wins because it is nearer the
  // cause.
  if (::close(fd) != 0 && !error)
    error = errno;
  if (error)
    throw systemError(error, what);
}

// Uses the overload that does not throw for file system errors, so the caller can still rethrow
// the failure that led here.
void removeQuietly(const fs::path& folder) {
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

std::optional<fs::path> terminalOnPath() {
  const char* path = std::getenv("PATH");
  // Entries are tried in PATH order and the first executable wins; an unset PATH is passed on as
  // nullopt.
  for (const auto& entry :
       absolutePathEntries(path ? std::optional<std::string>(path) : std::nullopt)) {
    std::string candidate = entry + "/" + TerminalHandoff::terminalName;
    if (isExecutableFile(candidate))
      return fs::path(candidate);
  }
  return std::nullopt;
}

} // namespace

fs::path TerminalHandoff::handoffRoot() {
  return Paths::dataHome() / "Orvindle" / "Agent Handoffs";
}

std::string TerminalHandoff::shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    // A single-quoted string cannot hold its own quote, so it is closed, a double-quoted ' is
    // added and it is opened again: it's becomes 'it'"'"'s'. Empty text gives '', which still
    // counts as an argument.
    if (c == '\'')
      out += "'\"'\"'";
    else
      out += c;
  }
  return out + "'";
}

std::string TerminalHandoff::handoffScript(const fs::path& executable,
                                           const std::vector<std::string>& arguments,
                                           const fs::path& folder, AgentCLIProvider provider) {
  // With -e a failed cd ends the script, so the tool never starts in the wrong folder. With -u an
  // unset variable is an error, which is why PATH below has a fallback.
  std::string script = "#!/bin/zsh -f\nset -eu\numask 077\n";
  script += "cd -- " + shellQuoted(folder.string()) + "\n";
  // The first part is literal, while the double-quoted part is expanded when the script runs, to
  // pick up the terminal's PATH.
  script +=
      "export PATH=" + shellQuoted(agentPathValue(executable, currentAgentSearchDirectories())) +
      ":\"${PATH:-/usr/bin:/bin}\"\n";
  if (provider != AgentCLIProvider::custom)
    script += "unset OPENAI_API_KEY CODEX_API_KEY ANTHROPIC_API_KEY ANTHROPIC_AUTH_TOKEN "
              "GEMINI_API_KEY GOOGLE_API_KEY\n";
  // exec replaces the shell, so the tool itself owns the terminal and its exit status is the
  // script's.
  script += "exec " + shellQuoted(executable.string());
  for (const auto& argument : arguments)
    script += " " + shellQuoted(argument);
  return script + "\n";
}

std::string TerminalHandoff::requestFileText(const AgentCLIRequest& request) {
  // Object keys come out sorted; text that is not UTF-8 throws.
  nlohmann::json object = {{"task", request.task},
                           {"title", request.title},
                           {"transcript", request.transcript},
                           {"noteText", request.noteText},
                           {"createdAt", MeetingDateCoding::format(request.createdAt)},
                           {"timeZone", request.timeZone}};
  return object.dump(2);
}

fs::path TerminalHandoff::prepareHandoffFolder(AgentCLIProvider provider,
                                               const AgentCLIConfiguration& configuration,
                                               const AgentCLIRequest& request,
                                               const fs::path& baseFolder) {
  if (TextTrimming::isBlank(request.task))
    throw AgentCLIError(AgentCLIError::Kind::emptyTask);
  // The two texts are joined before the check, so either one alone is enough; only a request with
  // both blank is refused.
  if (TextTrimming::isBlank(request.transcript + request.noteText))
    throw AgentCLIError(AgentCLIError::Kind::emptyNote);
  auto executable =
      resolveAgentExecutable(provider, configuration, currentAgentSearchDirectories());
  if (!executable)
    throw AgentCLIError::missingExecutable(std::string(displayName(provider)));
  const fs::path folder = baseFolder / Crypto::randomUUID();
  const fs::path requestFile = folder / requestFileName;
  // Worked out before the folder exists, because a bad argument template throws and must leave
  // nothing behind.
  auto arguments = handoffArguments(provider, configuration, requestFile);

  createPrivateFolder(folder);
  // Creating the folder stays outside the try: if its name were already taken, the cleanup would
  // delete a folder that this call did not make.
  try {
    std::string requestText;
    try {
      requestText = requestFileText(request);
    } catch (const nlohmann::json::exception&) {
      throw std::runtime_error("The request could not be written as JSON.");
    }
    writeNewFile(requestFile, requestText, 0600);
    writeNewFile(folder / scriptFileName, handoffScript(*executable, arguments, folder, provider),
                 0700);
  } catch (...) {
    removeQuietly(folder);
    throw;
  }
  return folder / scriptFileName;
}

void TerminalHandoff::openInTerminal(const fs::path& script) {
  // The script cannot run without its shell: say so now rather than open a window that fails.
  auto terminal = terminalOnPath();
  if (!terminal || !isExecutableFile(shell))
    throw AgentCLIError(AgentCLIError::Kind::terminalUnavailable);

  // No shell splits these strings, so the space in the script's file name needs no quoting.
  std::vector<std::string> arguments{terminal->string(), "-e", script.string()};
  auto argv = SpawnSetup::pointers(arguments);

  SpawnSetup setup;
  // Input reads from /dev/null and both outputs go there, so the terminal program holds none of
  // this process's standard streams.
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&setup.actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                     0);
  // A spawned process inherits the caller's signal mask; an empty one keeps signals blocked here
  // from staying blocked in the terminal.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  // Its own session: the window outlives this service and never gets our signals.
  posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
  pid_t child = 0;
  // posix_spawn returns the error number itself, so errno is not consulted. It does not search
  // PATH, and argv[0] is already a full path.
  int error =
      ::posix_spawn(&child, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
  if (error != 0)
    throw systemError(error, "Could not start the terminal");
  // Nobody waits for the window; reap it when it closes.
  std::thread([child] {
    // The thread outlives this function, so it holds its own copy of the process id. Only EINTR
    // repeats the wait.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

} // namespace orv
