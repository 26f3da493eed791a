#include "base/Paths.h"

#include "base/AtomicFile.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace orv {
namespace fs = std::filesystem;
namespace {

fs::path home() {
  const char* h = std::getenv("HOME");
  return h && *h ? fs::path(h) : fs::path("/tmp");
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

fs::path Paths::dataHome() { return fromEnv("XDG_DATA_HOME", home() / ".local/share"); }
fs::path Paths::configHome() { return fromEnv("XDG_CONFIG_HOME", home() / ".config"); }
fs::path Paths::stateHome() { return fromEnv("XDG_STATE_HOME", home() / ".local/state"); }

fs::path Paths::runtimeDir() {
  const char* v = std::getenv("XDG_RUNTIME_DIR");
  if (v && *v == '/')
    return fs::path(v);
  return ensured(fs::temp_directory_path() / ("orvindle-runtime-" + std::to_string(getuid())));
}

fs::path Paths::storeFolder() { return ensured(dataHome() / "OrvindleMac"); }
fs::path Paths::recordingsFolder() { return ensured(dataHome() / "Orvindle"); }
fs::path Paths::logsFolder() { return ensured(stateHome() / "Orvindle" / "Logs"); }
fs::path Paths::configFolder() { return ensured(configHome() / "Orvindle"); }

} // namespace orv
