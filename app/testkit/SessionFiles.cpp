/*
 * Reads and writes whole text files through standard streams; a missing file reads the same as an
 * empty one.
 */
#include "app/testkit/SessionFiles.h"

#include <fstream>
#include <sstream>

namespace orv::testing {
namespace fs = std::filesystem;

std::string SessionFiles::readText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool SessionFiles::writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return bool(out);
}

} // namespace orv::testing
