/*
 * Finds a path at which the session's user can execute a build program, making one by link or copy
 * when the original is out of that user's reach. reachable() asks mayRun() first, then gives the
 * source folder a subfolder and calls place() for the names not there yet. Later calls reuse the
 * subfolders recorded in placed_.
 */
#include "SessionPrograms.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace orv::testing {
namespace fs = std::filesystem;

SessionPrograms::SessionPrograms(fs::path folder, uid_t uid, gid_t gid)
    : folder_(std::move(folder)), uid_(uid), gid_(gid) {}

bool SessionPrograms::mayRun(const fs::path& program, uid_t uid, gid_t gid) {
  if (uid == ::geteuid() && gid == ::getegid())
    return ::access(program.c_str(), X_OK) == 0;
  // Asked as that user: every folder on the way and the file's own mode, ACLs included.
  const pid_t child = ::fork();
  if (child < 0)
    return false;
  if (child == 0) {
    // Groups and gid go first, because setuid() gives up the privilege needed to change them. A
    // child does this so that the test process keeps its own ids.
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
      ::_exit(2);
    ::_exit(::access(program.c_str(), X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool SessionPrograms::place(const fs::path& program, const fs::path& into,
                            std::string* error) const {
  const fs::path target = into / program.filename();
  std::error_code ec;
  fs::remove(target, ec);
  if (fs::create_hard_link(program, target, ec); !ec && mayRun(target, uid_, gid_))
    return true;
  // The link must go before the copy: it shares its inode with the build's file, so chown and
  // chmod through it would change that file.
  fs::remove(target, ec);
  if (!fs::copy_file(program, target, ec) || ::chown(target.c_str(), uid_, gid_) != 0 ||
      ::chmod(target.c_str(), 0755) != 0) {
    *error = "cannot copy " + program.string() + " for the session's user" +
             (ec ? ": " + ec.message() : std::string());
    return false;
  }
  return true;
}

fs::path SessionPrograms::reachable(const fs::path& program,
                                    const std::vector<std::string>& companions,
                                    std::string* error) {
  std::string ignored;
  if (!error)
    error = &ignored;
  if (mayRun(program, uid_, gid_))
    return program;
  const fs::path source = program.parent_path();
  auto found = placed_.find(source);
  if (found == placed_.end()) {
    // Entries are never removed from placed_, so its size is an unused name: the first source
    // folder gets "0", the second "1".
    const fs::path into = folder_ / std::to_string(placed_.size());
    std::error_code ec;
    fs::create_directories(into, ec);
    if (ec || ::chmod(folder_.c_str(), 0755) != 0 || ::chmod(into.c_str(), 0755) != 0) {
      *error = "no folder for the session's programs in " + folder_.string();
      return {};
    }
    found = placed_.emplace(source, into).first;
  }
  std::vector<std::string> names = companions;
  // The program goes last so that names.back() identifies it: an absent companion is skipped,
  // while an absent program still reaches place() and fails with an error.
  names.push_back(program.filename().string());
  for (const std::string& name : names) {
    std::error_code ec;
    const bool wanted = name == names.back() || fs::exists(source / name, ec);
    if (wanted && !fs::exists(found->second / name, ec) &&
        !place(source / name, found->second, error))
      return {};
  }
  return found->second / program.filename();
}

} // namespace orv::testing
