/*
 * Copies this process's environ into a map, takes names out, lays the overrides on top and
 * flattens the result into strings.
 */
#include "app/testkit/ProcessEnvironment.h"

#include <unistd.h>

extern char** environ;

namespace orv::testing {

std::vector<std::string> ProcessEnvironment::lines(const std::map<std::string, std::string>& over,
                                                   const std::vector<std::string>& drop) {
  std::map<std::string, std::string> all;
  for (char** e = environ; *e; ++e) {
    std::string line = *e;
    auto eq = line.find('=');
    if (eq != std::string::npos)
      all[line.substr(0, eq)] = line.substr(eq + 1);
  }
  // Dropping comes before overriding, so a name in both lists ends up set to its value from
  // `over`.
  for (const auto& name : drop)
    all.erase(name);
  for (const auto& [k, v] : over)
    all[k] = v;
  std::vector<std::string> lines;
  for (const auto& [k, v] : all)
    lines.push_back(k + "=" + v);
  return lines;
}

} // namespace orv::testing
