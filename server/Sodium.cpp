/*
 * Turns libsodium's random, hashing and comparison calls into functions on standard C++ types;
 * those that draw random values or hash start the library on first use.
 */
#include "server/Sodium.h"

#include <mutex>
#include <sodium.h>
#include <stdexcept>
#include <vector>

namespace orv {

void Sodium::ensureInitialised() {
  // sodium_init gives a negative number on failure. call_once keeps that one outcome, so after a
  // failure each later call throws as well.
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = sodium_init() >= 0; });
  if (!ok)
    throw std::runtime_error("libsodium could not be initialised");
}

std::string Sodium::randomToken(size_t byteCount) {
  ensureInitialised();
  std::vector<unsigned char> bytes(byteCount);
  randombytes_buf(bytes.data(), bytes.size());
  std::string out(sodium_base64_ENCODED_LEN(byteCount, sodium_base64_VARIANT_URLSAFE_NO_PADDING),
                  '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  // The encoded length counts the closing NUL, so 32 bytes take a buffer of 44 characters and
  // leave 43 of text.
  out.resize(std::char_traits<char>::length(out.c_str()));
  sodium_memzero(bytes.data(), bytes.size());
  return out;
}

uint32_t Sodium::randomBelow(uint32_t upperBound) {
  ensureInitialised();
  return randombytes_uniform(upperBound);
}

std::string Sodium::sha256Hex(std::string_view data) {
  ensureInitialised();
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  std::string hex(crypto_hash_sha256_BYTES * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), digest, sizeof digest);
  // Drops the NUL that sodium_bin2hex writes: 65 characters become 64.
  hex.pop_back();
  return hex;
}

bool Sodium::equalSecrets(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace orv
