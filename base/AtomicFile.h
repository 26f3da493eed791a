#pragma once

#include <cstddef>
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

// Reads a whole file of at most `maxBytes` (see LocalFile: never a special file, never a link
// out of its folder); nothing when it is missing or refused. Defined with LocalFile, in orv_base.
std::optional<std::string> readWholeFile(const std::filesystem::path& path,
                                         std::size_t maxBytes = 64u << 20);

// Moves an undecodable file aside ("name.corrupt-<unix time>") so a new one never overwrites it.
// Returns the new path, or nothing when the move failed.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path);

} // namespace orv
