#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace orv {

// Creates `folder` (and its parents) and sets it to 0700. Returns false on failure.
bool ensureOwnerOnlyFolder(const std::filesystem::path& folder);

// Writes `bytes` to `path` atomically: a temporary file beside it (mode 0600), fsync, rename,
// fsync of the folder. The folder is created owner-only when missing.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::error_code* error = nullptr);

// Reads a whole file; nothing when it cannot be opened.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// Moves an undecodable file aside ("name.corrupt-<unix time>") so a new one never overwrites it.
// Returns the new path, or nothing when the move failed.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path);

} // namespace orv
