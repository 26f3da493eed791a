#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orv::testing {

// The takes' texts as the backend keeps them in its notes (the tidied text, else the
// transcript, each on one line), in the order they were made; read from the backend's SQLite
// file `database` through the sqlite3 program while the backend runs.
std::vector<std::string> backendNoteTexts(const std::filesystem::path& database);

} // namespace orv::testing
