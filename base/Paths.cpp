#include "base/Paths.h"

#include "base/AtomicFile.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {
namespace fs = std::filesystem;
namespace {

fs::path home() {
  const char* h = std::getenv("HOME");
  if (h && *h == '/')
    return fs::path(h);
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
    return fs::path(pw->pw_dir);
  return fs::path("/tmp");
}

// A folder we own, not a link, with no access for others: safe for sockets and run files.
bool isPrivateFolder(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 0077) == 0;
}

fs::path fromEnv(const char* name, const fs::path& fallback) {
  const char* v = std::getenv(name);
  // XDG says relative values are invalid and must be ignored.
  if (v && *v == '/')
    return fs::path(v);
  return fallback;
}

fs::path ensured(const fs::path& p) {
  ensureOwnerOnlyFolder(p);
  return p;
}

} // namespace

fs::path Paths::dataHome() {
  return fromEnv("XDG_DATA_HOME", home() / ".local/share");
}
fs::path Paths::configHome() {
  return fromEnv("XDG_CONFIG_HOME", home() / ".config");
}
fs::path Paths::stateHome() {
  return fromEnv("XDG_STATE_HOME", home() / ".local/state");
}

fs::path Paths::runtimeDir() {
  const char* v = std::getenv("XDG_RUNTIME_DIR");
  if (v && *v == '/')
    return fs::path(v);
  // The shared temporary folder lets anyone create the name first; use it only when it is ours.
  auto shared = fs::temp_directory_path() / ("orvindle-runtime-" + std::to_string(::getuid()));
  ::mkdir(shared.c_str(), 0700);
  struct stat st {};
  if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid())
    ::chmod(shared.c_str(), 0700);
  if (isPrivateFolder(shared))
    return shared;
  return ensured(stateHome() / "Orvindle" / "runtime");
}

fs::path Paths::storeFolder() {
  return ensured(dataHome() / "OrvindleMac");
}
fs::path Paths::recordingsFolder() {
  return ensured(dataHome() / "Orvindle");
}
fs::path Paths::logsFolder() {
  return ensured(stateHome() / "Orvindle" / "Logs");
}
fs::path Paths::configFolder() {
  return ensured(configHome() / "Orvindle");
}

} // namespace orv
