#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orv {

// Argon2id password hashes (libsodium's encoded form, salt and cost included), so the cost can
// change later without breaking stored hashes.
class PasswordHasher {
public:
  // Cost of one hash. The defaults are libsodium's interactive limits; tests pass the minimum.
  struct Cost {
    unsigned long long opsLimit;
    size_t memLimit;
  };
  static Cost interactiveCost();
  static Cost minimumCost();

  explicit PasswordHasher(Cost cost);
  // Throws std::runtime_error when the hash cannot be made (out of memory).
  std::string hash(std::string_view password) const;
  bool verify(const std::string& encoded, std::string_view password) const;

private:
  Cost cost_;
};

} // namespace orv
