#pragma once

#include <map>
#include <string>
#include <vector>

namespace orv::testing {

// The environment a harness gives a program it starts: this process's own, changed.
struct ProcessEnvironment {
  // This process's environment without the variables in `drop`, with those of `over` set, as
  // "NAME=value" lines in name order.
  static std::vector<std::string> lines(const std::map<std::string, std::string>& over,
                                        const std::vector<std::string>& drop);
};

} // namespace orv::testing
