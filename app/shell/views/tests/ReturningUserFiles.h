#pragma once

#include <filesystem>
#include <string>

namespace orv::testing {

// Writes into the desktop's `home` what a returning user's session has: the settings
// (the global hot key on, no dictation sounds, no reachable model download) and the signed-in
// `token` in the file keychain. A failure is the test's (call it under ASSERT_NO_FATAL_FAILURE).
void writeReturningUserFiles(const std::filesystem::path& home, const std::string& token);

} // namespace orv::testing
