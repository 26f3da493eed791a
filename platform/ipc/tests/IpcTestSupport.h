#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace orv::test {

// A private XDG_RUNTIME_DIR for one test, so its services and sockets meet nobody else's. Made
// in /tmp itself rather than in the test program's private temporary folder (0700), so that the
// tests of another user's access can reach its sockets; removed with the object.
class PrivateRuntimeDir {
public:
  PrivateRuntimeDir() {
    char pattern[] = "/tmp/orv-ipc.XXXXXX";
    path = ::mkdtemp(pattern);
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
