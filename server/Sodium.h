#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// The few libsodium primitives the server needs: secure random values and SHA-256.
class Sodium {
public:
  // Throws std::runtime_error when libsodium cannot start (no entropy source).
  static void ensureInitialised();
  // `byteCount` random bytes as unpadded base64url text.
  static std::string randomToken(size_t byteCount = 32);
  // A uniformly random number below `upperBound`.
  static uint32_t randomBelow(uint32_t upperBound);
  static std::string sha256Hex(std::string_view data);
  // Constant-time comparison of two texts of equal length.
  static bool equalSecrets(std::string_view a, std::string_view b);
};

} // namespace orv
