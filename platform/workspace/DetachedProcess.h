#pragma once

#include <string>
#include <vector>

namespace orv {

// Starts `argv[0]` (looked up on PATH) with exactly these arguments and the process's
// environment, without waiting for it; a thread reaps it when it exits. False when it could not
// be started (empty argv, program not found).
bool spawnDetached(const std::vector<std::string>& argv);

} // namespace orv
