/*
 * Wraps OpenSSL for hashing, random data, Base64 and AES-256-GCM. Sealing writes nonce, ciphertext
 * and tag into one buffer, and the opening methods cut it up by the same size constants, so a
 * change to these makes existing boxes unreadable. Two of the openers share openInto(), while the
 * in-place one runs the same steps over the caller's string. OpenSSL contexts sit in smart
 * pointers, so early returns and throws free them. Only Digest keeps state between calls: any
 * number of update() calls, then one finish().
 */
#include "base/Crypto.h"

#include <cctype>
#include <climits>

#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace orv {
namespace {

// Sizes in bytes. A box is 28 bytes longer than its plaintext: 5 bytes seal to 33.
constexpr size_t nonceSize = 12;
constexpr size_t tagSize = 16;
constexpr size_t keySize = 32;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Holds null when the allocation fails, so callers test the result before using it.
CipherContext newContext() {
  return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

} // namespace

struct Crypto::Digest::Context {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
  // Set by finish(); from then on update() and finish() throw instead of touching the context.
  bool finished = false;
};

Crypto::Digest::Digest(Algorithm algorithm) : context_(std::make_unique<Context>()) {
  const EVP_MD* type = algorithm == Algorithm::sha1 ? EVP_sha1() : EVP_sha256();
  if (!context_->md || EVP_DigestInit_ex(context_->md.get(), type, nullptr) != 1)
    throw std::runtime_error("the digest cannot start");
}

// Defined here because Context is complete here: unique_ptr cannot delete the incomplete type the
// header declares.
Crypto::Digest::~Digest() = default;

void Crypto::Digest::update(std::string_view data) {
  if (context_->finished)
    throw std::logic_error("the digest is already finished");
  // An empty view may carry a null pointer and would not change the hash, so it is skipped.
  if (!data.empty() && EVP_DigestUpdate(context_->md.get(), data.data(), data.size()) != 1)
    throw std::runtime_error("the digest failed");
}

ByteVector Crypto::Digest::finish() {
  if (context_->finished)
    throw std::logic_error("the digest is already finished");
  // Set before the final call, so a finish() that fails ends the digest too.
  context_->finished = true;
  // Room for the longest digest; `length` then cuts it to 20 bytes for SHA-1 or 32 for SHA-256.
  ByteVector digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_->md.get(), digest.data(), &length) != 1)
    throw std::runtime_error("the digest failed");
  digest.resize(length);
  return digest;
}

std::string Crypto::hex(const ByteVector& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    // High half first: 0xAF becomes "af".
    out += digits[b >> 4];
    out += digits[b & 0xF];
  }
  return out;
}

// A count of 0 gives an empty vector without asking the generator.
ByteVector Crypto::randomBytes(size_t count) {
  ByteVector out(count);
  // A key or nonce made of anything but fresh randomness is worse than no result at all.
  if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
    throw std::runtime_error("the system random generator failed");
  return out;
}

ByteVector Crypto::sha256(std::string_view data) {
  ByteVector digest(32);
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  return digest;
}

std::string Crypto::base64URL(const ByteVector& data) {
  // Four characters for each started group of three bytes: 4 bytes need 4 * (6 / 3) = 8.
  std::string text(4 * ((data.size() + 2) / 3), '\0');
  // EVP_EncodeBlock also writes a NUL after the text, which lands on the string's own terminator;
  // the returned length leaves it out.
  int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(),
                               static_cast<int>(data.size()));
  text.resize(static_cast<size_t>(length));
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // The single byte 0xFF encodes to "/w==" and leaves here as "_w".
    if (c == '=')
      continue;
    out += c == '+' ? '-' : c == '/' ? '_' : c;
  }
  return out;
}

std::string Crypto::randomBase64URL(size_t byteCount,
                                    const std::function<ByteVector(size_t)>& source) {
  ByteVector bytes = source(byteCount);
  // A source that returns too few bytes is refused, since encoding them would give a weaker value
  // without notice.
  if (bytes.size() != byteCount)
    throw std::runtime_error("the system random generator failed");
  return base64URL(bytes);
}

std::string Crypto::base64(std::string_view data) {
  std::string text(4 * ((data.size() + 2) / 3), '\0');
  int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                               reinterpret_cast<const unsigned char*>(data.data()),
                               static_cast<int>(data.size()));
  text.resize(static_cast<size_t>(length));
  return text;
}

std::optional<std::string> Crypto::fromBase64(std::string_view text) {
  // Padded Base64 comes in groups of four, and the upper bound keeps the size within the int that
  // EVP_DecodeBlock takes.
  if (text.size() % 4 != 0 || text.size() > size_t(INT_MAX))
    return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // "=" passes only as the last character, or as the one before it when both are "=": "QQ==" is
    // accepted, "Q=Q=" is not. The check comes first because EVP_DecodeBlock by itself tolerates
    // surrounding whitespace.
    bool padding = c == '=' && i + 2 >= text.size() && (i + 1 == text.size() || text[i + 1] == '=');
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && !padding)
      return std::nullopt;
  }
  std::string out(text.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0)
    return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes, so these must be cut off: "QQ==" gives n = 3 and
  // pad = 2, leaving the one byte "A".
  size_t pad =
      (!text.empty() && text.back() == '=') + (text.size() > 1 && text[text.size() - 2] == '=');
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

std::string Crypto::randomUUID() {
  ByteVector b = randomBytes(16);
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40); // version 4
  // The top two bits become 10, so this group starts with 8, 9, A or B: 0xFF turns into 0xBF.
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80); // RFC 4122 variant
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < b.size(); ++i) {
    // Dashes before these bytes give the groups of 8-4-4-4-12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10)
      out += '-';
    out += digits[b[i] >> 4];
    out += digits[b[i] & 0x0F];
  }
  return out;
}

std::optional<ByteVector> Crypto::sealAesGcm(const ByteVector& key, std::string_view plaintext) {
  if (key.size() != keySize)
    return std::nullopt;
  ByteVector box(nonceSize + plaintext.size() + tagSize);
  // Each box gets a fresh nonce, stored at its front for the opener; repeating one under the same
  // key would break GCM's secrecy and its tag.
  if (RAND_bytes(box.data(), nonceSize) != 1)
    return std::nullopt;
  auto ctx = newContext();
  int length = 0;
  uint8_t* out = box.data() + nonceSize;
  // The cipher is chosen first without key or nonce, because the nonce length has to be set before
  // the nonce is given.
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, nonceSize, nullptr) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), box.data()) != 1)
    return std::nullopt;
  if (!plaintext.empty() &&
      EVP_EncryptUpdate(ctx.get(), out, &length, reinterpret_cast<const uint8_t*>(plaintext.data()),
                        static_cast<int>(plaintext.size())) != 1)
    return std::nullopt;
  int tail = 0;
  // The tag exists only once the final call has run, so it is fetched after it. GCM adds no
  // padding, so the ciphertext is as long as the plaintext.
  if (EVP_EncryptFinal_ex(ctx.get(), out + length, &tail) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, tagSize,
                          box.data() + nonceSize + plaintext.size()) != 1)
    return std::nullopt;
  return box;
}

namespace {

// Opens `box` into `plain`, which holds its ciphertext's size.
bool openInto(const ByteVector& key, const uint8_t* box, size_t boxSize, uint8_t* plain) {
  // Callers check the key size and that the box holds at least nonce and tag; a shorter box would
  // wrap this subtraction around.
  const size_t cipherSize = boxSize - nonceSize - tagSize;
  ByteVector tag(box + boxSize - tagSize, box + boxSize);
  auto ctx = newContext();
  int length = 0;
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, nonceSize, nullptr) != 1 ||
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), box) != 1)
    return false;
  if (cipherSize > 0 && EVP_DecryptUpdate(ctx.get(), plain, &length, box + nonceSize,
                                          static_cast<int>(cipherSize)) != 1)
    return false;
  int tail = 0;
  // The tag has to be set before the final call, which compares it. By then `plain` already holds
  // unverified bytes, so callers must discard it on false.
  return EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, tagSize, tag.data()) == 1 &&
         EVP_DecryptFinal_ex(ctx.get(), plain + length, &tail) ==
             1; // else a wrong key or tampering
}

} // namespace

std::optional<ByteVector> Crypto::openAesGcm(const ByteVector& key, const ByteVector& box) {
  if (key.size() != keySize || box.size() < nonceSize + tagSize)
    return std::nullopt;
  ByteVector plain(box.size() - nonceSize - tagSize);
  if (!openInto(key, box.data(), box.size(), plain.data()))
    return std::nullopt;
  return plain;
}

bool Crypto::openAesGcmInPlace(const ByteVector& key, std::string& box) {
  if (key.size() != keySize || box.size() < nonceSize + tagSize)
    return false;
  // The ciphertext is opened where it lies, then moved over the nonce.
  auto* bytes = reinterpret_cast<uint8_t*>(box.data());
  const size_t cipherSize = box.size() - nonceSize - tagSize;
  ByteVector nonce(bytes, bytes + nonceSize);
  ByteVector tag(bytes + box.size() - tagSize, bytes + box.size());
  auto ctx = newContext();
  int length = 0, tail = 0;
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, nonceSize, nullptr) != 1 ||
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data()) != 1)
    return false;
  uint8_t* cipher = bytes + nonceSize;
  // Input and output are the same pointer, which GCM allows as it turns each byte into one byte.
  if (cipherSize > 0 &&
      EVP_DecryptUpdate(ctx.get(), cipher, &length, cipher, static_cast<int>(cipherSize)) != 1)
    return false;
  // The tag is judged only now, after the ciphertext was overwritten: on failure `box` holds
  // unverified bytes that must not be used.
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, tagSize, tag.data()) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), cipher + length, &tail) != 1)
    return false;
  // For a 33-byte box the erase leaves 21 bytes, and the resize drops the 16-byte tag to leave 5.
  box.erase(0, nonceSize);
  box.resize(cipherSize);
  return true;
}

std::optional<std::string> Crypto::openAesGcmText(const ByteVector& key, std::string_view box) {
  if (key.size() != keySize || box.size() < nonceSize + tagSize)
    return std::nullopt;
  std::string plain(box.size() - nonceSize - tagSize, '\0');
  if (!openInto(key, reinterpret_cast<const uint8_t*>(box.data()), box.size(),
                reinterpret_cast<uint8_t*>(plain.data())))
    return std::nullopt;
  return plain;
}

} // namespace orv
