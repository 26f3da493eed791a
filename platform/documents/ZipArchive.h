#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// A zip archive held in memory. Reading stops at the caps, so a crafted archive cannot make
// the reader unpack without end: at most `maximumEntries` entries are looked at, and an entry
// whose content exceeds `maximumEntryBytes` is not read.
class ZipArchive {
public:
  struct Limits {
    std::size_t maximumEntries = 10'000;
    std::size_t maximumEntryBytes = 64 * 1024 * 1024;
  };

  // The regular entries' paths, in archive order; nothing when the bytes are not a zip archive.
  static std::optional<std::vector<std::string>> entryNames(std::string_view bytes);
  static std::optional<std::vector<std::string>> entryNames(std::string_view bytes, Limits limits);
  // The content of the first entry with exactly this path; nothing when the archive cannot be
  // read, has no such entry, or the entry is over the size cap (then `overCap` is set, when
  // given).
  static std::optional<std::string> entry(std::string_view bytes, std::string_view path);
  static std::optional<std::string> entry(std::string_view bytes, std::string_view path,
                                          Limits limits, bool* overCap = nullptr);
};

} // namespace orv
