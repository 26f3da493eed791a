#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Reading a file the application keeps for itself. Anything running as the user may have put
// something else in its place: a link to /dev/zero, a FIFO, a folder, a huge or deeply nested
// file. The read never blocks on a special file, never holds more than its cap, and follows a
// link only to a file in the same folder.
class LocalFile {
public:
  enum class Failure {
    missing,     // nothing at the path
    notAFile,    // a folder, a FIFO, a device, a socket or a dangling link
    linkOutside, // a link to somewhere outside the file's folder
    tooLarge,    // over the cap, or its JSON would cost more memory than allowed
    unreadable,  // it could not be opened or read
  };

  struct Limits {
    size_t maxBytes = 64u << 20;
    // For JSON text: the most memory its parse may take (jsonTreeCost); 0 when not JSON.
    size_t maxTreeCost = 0;
    // Desktop entries and system files may be links anywhere; the application's own may not.
    bool linksMayLeaveFolder = false;
  };

  struct Read {
    std::optional<std::string> bytes;
    std::optional<Failure> failure;

    // There is something at the path that cannot be used as the file.
    bool damaged() const { return failure && *failure != Failure::missing; }
  };

  static Read read(const std::filesystem::path& path, const Limits& limits);
  static Read read(const std::filesystem::path& path);

  // read(), with a damaged file set aside at once (and said under `area`), so that the next
  // write makes a new file instead of writing through it or failing at every start.
  static Read readOrSetAside(const std::filesystem::path& path, const Limits& limits,
                             std::string_view area);

  // Why a file was refused, for the log: "it is not a regular file".
  static std::string text(Failure failure, size_t maxBytes = 0);

  // Moves a damaged or undecodable file aside (kept, never deleted; see moveAside) and says so
  // once in the log under `area`. Returns the new path, or nothing when it could not be moved.
  static std::optional<std::filesystem::path> setAside(const std::filesystem::path& path,
                                                       std::string_view area, std::string_view why);
};

} // namespace orv
