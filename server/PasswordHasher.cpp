/*
 * Hashes and checks passwords with libsodium. The constructor initialises the library before any
 * other call and fixes the cost for new hashes, while verify takes salt and cost from the stored
 * string.
 */
#include "server/PasswordHasher.h"

#include "server/Sodium.h"

#include <sodium.h>
#include <stdexcept>

namespace orv {

PasswordHasher::Cost PasswordHasher::interactiveCost() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHasher::Cost PasswordHasher::minimumCost() {
  return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordHasher::PasswordHasher(Cost cost) : cost_(cost) {
  Sodium::ensureInitialised();
  // A cost below libsodium's minimum would make every hash call fail, so it is raised here.
  if (cost_.opsLimit < crypto_pwhash_OPSLIMIT_MIN)
    cost_.opsLimit = crypto_pwhash_OPSLIMIT_MIN;
  if (cost_.memLimit < crypto_pwhash_MEMLIMIT_MIN)
    cost_.memLimit = crypto_pwhash_MEMLIMIT_MIN;
}

std::string PasswordHasher::hash(std::string_view password) const {
  // The size includes the terminating zero, so the buffer converts directly to a string.
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost_.opsLimit, cost_.memLimit,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("password hashing ran out of memory");
  return out;
}

bool PasswordHasher::verify(const std::string& encoded, std::string_view password) const {
  return crypto_pwhash_str_verify(encoded.c_str(), password.data(), password.size()) == 0;
}

} // namespace orv
