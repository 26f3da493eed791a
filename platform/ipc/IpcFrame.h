#pragma once

#include "base/JsonParseBudget.h"

#include <nlohmann/json.hpp>

#include <chrono>

#include <cstddef>
#include <optional>

namespace orv {

// One message on a service socket: a 4-byte big-endian length, then that many bytes of compact
// JSON. The length is checked against the cap before any of the body is read, and the body's
// buffer grows only as its bytes arrive. Its parse is bounded too: a body whose tree would cost
// more than `maxTreeBytes` is too large, and the bodies parsed and held on all connections of
// the process share `budget()`; a reader waits up to `budgetWait` for its share.
class IpcFrame {
public:
  static constexpr size_t maxBytes = 16u * 1024 * 1024;
  // A 16 MB text of a few strings fits; 16 MB of empty objects (some 500 MB of tree) does not.
  static constexpr size_t maxTreeBytes = 32u * 1024 * 1024;
  static constexpr size_t totalTreeBytes = 64u * 1024 * 1024;
  static constexpr std::chrono::milliseconds budgetWait{10000};

  enum class Status { frame, closed, tooLarge, malformed, busy };
  struct Read {
    Status status = Status::closed;
    nlohmann::json body;
    // The body's share of the budget, held while the body lives.
    JsonParseBudget::Lease lease;
  };

  static JsonParseBudget& budget();

  // Blocks until a whole frame, the end of the stream or an error.
  static Read read(int fd);
  // False when the body is over the cap or the socket fails.
  static bool write(int fd, const nlohmann::json& body);
};

} // namespace orv
