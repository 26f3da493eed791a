#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>

namespace orv {

// One message on a service socket: a 4-byte big-endian length, then that many bytes of compact
// JSON. The length is checked against the cap before any of the body is read, and the body's
// buffer grows only as its bytes arrive.
class IpcFrame {
public:
  static constexpr size_t maxBytes = 16u * 1024 * 1024;

  enum class Status { frame, closed, tooLarge, malformed };
  struct Read {
    Status status = Status::closed;
    nlohmann::json body;
  };

  // Blocks until a whole frame, the end of the stream or an error.
  static Read read(int fd);
  // False when the body is over the cap or the socket fails.
  static bool write(int fd, const nlohmann::json& body);
};

} // namespace orv
