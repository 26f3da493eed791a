#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace orv::testing {

// Runs this test binary once more with only `filter` and the variables added; its output and
// whether it exited with 0 within `limit`. For walks that need a process of their own (the
// container picks its backend address once per process).
std::pair<std::string, bool>
runTestBinaryChild(const std::string& filter,
                   const std::vector<std::pair<std::string, std::string>>& env,
                   std::chrono::seconds limit);

} // namespace orv::testing
