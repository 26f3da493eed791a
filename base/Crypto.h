#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

using ByteVector = std::vector<uint8_t>;

// Crypto over OpenSSL. Sealed boxes are nonce (12 bytes) || ciphertext || tag (16 bytes), the
// combined layout of an AES-GCM sealed box.
class Crypto {
public:
  // A hash fed piece by piece, for data too large to hold at once (a downloaded file as it
  // arrives). finish() ends it; feeding or finishing again afterwards throws.
  class Digest {
  public:
    enum class Algorithm { sha1, sha256 };
    explicit Digest(Algorithm algorithm);
    ~Digest();
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;

    void update(std::string_view data);
    ByteVector finish();

  private:
    struct Context;
    std::unique_ptr<Context> context_;
  };

  static ByteVector randomBytes(size_t count);
  static ByteVector sha256(std::string_view data);
  // Standard Base64 with "-" for "+", "_" for "/" and no "=" padding (RFC 4648 base64url).
  static std::string base64URL(const ByteVector& data);
  // `byteCount` random bytes from `source` as base64url text; throws when the source fails (no
  // weaker randomness stands in).
  static std::string randomBase64URL(size_t byteCount,
                                     const std::function<ByteVector(size_t)>& source = randomBytes);
  // Standard Base64 with "=" padding (RFC 4648).
  static std::string base64(std::string_view data);
  // Nothing for text that is not padded standard Base64.
  static std::optional<std::string> fromBase64(std::string_view text);
  // A fresh random (version 4) UUID in its canonical upper-case text.
  static std::string randomUUID();
  // Lower-case hexadecimal, two digits a byte.
  static std::string hex(const ByteVector& bytes);
  // key: 32 bytes. Nothing on a bad key size or when OpenSSL fails.
  static std::optional<ByteVector> sealAesGcm(const ByteVector& key, std::string_view plaintext);
  // Nothing when the box is short, tampered with or sealed under another key.
  static std::optional<ByteVector> openAesGcm(const ByteVector& key, const ByteVector& box);
  // The same for a box held as text, opened straight into text (no copy of a large box).
  static std::optional<std::string> openAesGcmText(const ByteVector& key, std::string_view box);
  // Opens `box` where it lies, leaving the plaintext in it; false (and `box` no longer the box)
  // when it does not open. For boxes too large to hold twice.
  static bool openAesGcmInPlace(const ByteVector& key, std::string& box);
};

} // namespace orv
