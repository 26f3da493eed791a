#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace orv::test {

// Runs SQL on a database file in another process, the sqlite3 shell, as an operator would;
// returns what it printed.
inline std::string sqliteShell(const std::filesystem::path& file, const std::string& sql) {
  std::string command = "sqlite3 '" + file.string() + "' \"" + sql + "\" 2>&1";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
      out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

} // namespace orv::test
