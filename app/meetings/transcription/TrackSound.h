#pragma once

#include <filesystem>

namespace orv {

// True once the file holds half a second of loud 50 ms chunks, counting only unbroken loud
// stretches of at least 0.15 s. Any failure (unreadable file, no rate, a read error) reads as
// no sound.
bool trackHasSound(const std::filesystem::path& file);

} // namespace orv
