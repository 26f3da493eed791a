#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orv {

using ByteVector = std::vector<uint8_t>;

// Crypto over OpenSSL. Sealed boxes are nonce (12 bytes) || ciphertext || tag (16 bytes), the
// combined layout of an AES-GCM sealed box.
class Crypto {
public:
  static ByteVector randomBytes(size_t count);
  static ByteVector sha256(std::string_view data);
  // key: 32 bytes. Nothing on a bad key size or when OpenSSL fails.
  static std::optional<ByteVector> sealAesGcm(const ByteVector& key, std::string_view plaintext);
  // Nothing when the box is short, tampered with or sealed under another key.
  static std::optional<ByteVector> openAesGcm(const ByteVector& key, const ByteVector& box);
};

} // namespace orv
