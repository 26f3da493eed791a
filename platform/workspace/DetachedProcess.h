#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orv {

// Starts `argv[0]` (looked up on PATH) with exactly these arguments and the process's
// environment, without waiting for it; a thread reaps it when it exits. False when it could not
// be started (empty argv, program not found).
bool spawnDetached(const std::vector<std::string>& argv);
// As above; `ended` gets the program's exit status (-1 when a signal ended it) on the reaping
// thread.
bool spawnDetached(const std::vector<std::string>& argv, std::function<void(int status)> ended);

} // namespace orv
