/*
 * Translates between raw key bytes and the Base64 text held in the secret store. Reading checks
 * the length and the decoding before it reports a key, and storing encodes and passes on the
 * store's answer.
 */
#include "app/notes/SecretStoreCacheKey.h"

#include "platform/keychain/SecretStore.h"

#include <openssl/evp.h>

namespace orv {

SecretStoreCacheKey::SecretStoreCacheKey(SecretStore& store, std::string service,
                                         std::string account)
    : store_(store), service_(std::move(service)), account_(std::move(account)) {}

NotesCacheKeyStore::ReadResult SecretStoreCacheKey::readKey() {
  const SecretRead read = store_.readChecked(service_, account_);
  if (read.status == SecretRead::Status::absent)
    return {Status::notFound, {}};
  if (read.status == SecretRead::Status::unreadable)
    return {Status::failed, {}};
  const std::string* text = &read.value;
  // A stored value that is not our Base64 is someone's data: never replace it.
  if (text->empty() || text->size() % 4 != 0)
    return {Status::failed, {}};
  // Four characters give three bytes: 44 characters decode to 33, and one "=" brings that down to
  // 32.
  ByteVector key(text->size() / 4 * 3);
  int n = EVP_DecodeBlock(key.data(), reinterpret_cast<const unsigned char*>(text->data()),
                          int(text->size()));
  if (n < 0)
    return {Status::failed, {}};
  // EVP_DecodeBlock counts padding as zero bytes, which would otherwise lengthen the key.
  size_t pad = (text->back() == '=') + (text->size() > 1 && (*text)[text->size() - 2] == '=');
  key.resize(size_t(n) - pad);
  return {Status::found, key};
}

bool SecretStoreCacheKey::storeKey(const ByteVector& key) {
  std::string text(4 * ((key.size() + 2) / 3), '\0');
  // The closing NUL it writes lands on the string's own terminator.
  int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), key.data(), int(key.size()));
  text.resize(size_t(n));
  return store_.save(service_, account_, text);
}

} // namespace orv
