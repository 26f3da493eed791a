#pragma once

#include "app/notes/NotesCacheKeyStore.h"

#include <string>

namespace orv {

class SecretStore;

// The notes cache key as a secret of its own service: the 32 key bytes in Base64, since secret
// stores keep text. Only the store's "absent" reads as no key (the cache then starts a new
// one); a locked, refused or late read, and a value that is not our Base64, read as failed, so
// that a key which merely could not be read is never replaced.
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
