/*
 * Finds the source folder through the build folder's CMake cache, then filters that folder's
 * README.md by line prefix; nothing is kept between calls.
 */
#include "app/testkit/ReadmeLines.h"

#include "base/tests/BuildFolder.h"

#include <fstream>

namespace orv::testing {

namespace {

std::filesystem::path sourceFolder() {
  std::ifstream cache(buildFolder() / "CMakeCache.txt");
  std::string line;
  while (std::getline(cache, line))
    if (line.rfind("CMAKE_HOME_DIRECTORY:INTERNAL=", 0) == 0)
      return line.substr(line.find('=') + 1);
  return {};
}

} // namespace

std::vector<std::string> readmeLines(const std::string& start) {
  std::ifstream readme(sourceFolder() / "README.md");
  std::vector<std::string> lines;
  // The four spaces are part of the match: "    bindsym x" yields "bindsym x", while a line
  // indented by two is passed over.
  for (std::string line; std::getline(readme, line);)
    if (line.rfind("    " + start, 0) == 0)
      lines.push_back(line.substr(4));
  return lines;
}

std::string readmeSwayLines() {
  std::string text;
  for (const std::string& line : readmeLines("bindsym "))
    text += line + "\n";
  return text;
}

} // namespace orv::testing
