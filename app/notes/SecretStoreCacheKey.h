#pragma once

#include "app/notes/NotesCacheKeyStore.h"

#include <string>

namespace orv {

class SecretStore;

// The notes cache key as a secret of its own service: the 32 key bytes in Base64, since secret
// stores keep text. A secret store cannot tell "no key stored" from "could not be read" (a
// locked keyring reads as absent), so a missing key makes the cache start a new one and set the
// files sealed under the old one aside (NotesCacheManager).
class SecretStoreCacheKey final : public NotesCacheKeyStore {
public:
  SecretStoreCacheKey(SecretStore& store, std::string service, std::string account);
  ReadResult readKey() override;
  bool storeKey(const ByteVector& key) override;

private:
  SecretStore& store_;
  std::string service_;
  std::string account_;
};

} // namespace orv
