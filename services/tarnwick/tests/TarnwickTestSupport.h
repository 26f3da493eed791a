/*
 * Small file helpers for tests: write a file with an exact mode, read one back as raw bytes, and
 * query permission bits.
 */
#pragma once

#include "server/tests/TempFolder.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace orv::test {

// Writes `text` to `path` (creating its folders) with `mode`.
inline void writeFile(const std::filesystem::path& path, const std::string& text,
                      mode_t mode = 0755) {
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the semicolon, so the text is written before chmod sets the
  // mode, whatever the umask.
  std::ofstream(path, std::ios::binary) << text;
  ::chmod(path.c_str(), mode);
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline mode_t permissions(const std::filesystem::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

} // namespace orv::test
