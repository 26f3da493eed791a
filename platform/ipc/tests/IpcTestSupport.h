#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace orv::test {

// A private XDG_RUNTIME_DIR for one test, so its services and sockets meet nobody else's.
class PrivateRuntimeDir {
public:
  PrivateRuntimeDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-ipc.XXXXXX").string();
    path = ::mkdtemp(pattern.data());
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    if (old)
      saved = old;
    ::setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
  }
  ~PrivateRuntimeDir() {
    if (saved)
      ::setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;

private:
  std::optional<std::string> saved;
};

} // namespace orv::test
