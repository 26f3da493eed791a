#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace orv::testing {

// Starts `argv` (searched on the PATH) with the write end of a pipe given where an argument
// holds "{fd}", and reads the first line the child writes to it: the address or display a
// private server reports once it accepts clients. `pid` is the child's (it ends with the test
// program); the line is empty when the child said nothing within 15 s or could not start.
std::string startReporting(std::vector<std::string> argv, pid_t& pid);

} // namespace orv::testing
