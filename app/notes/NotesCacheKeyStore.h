#pragma once

#include "base/Crypto.h"

namespace orv {

// Where the notes cache keeps its one 256-bit key. A read tells "no key stored" apart from a
// store that could not be asked (locked, refused): only the first may lead to a new key.
class NotesCacheKeyStore {
public:
  enum class Status { found, notFound, failed };
  struct ReadResult {
    Status status = Status::notFound;
    ByteVector key;
  };
  virtual ~NotesCacheKeyStore() = default;
  virtual ReadResult readKey() = 0;
  // Replaces any stored key; false when the store refused.
  virtual bool storeKey(const ByteVector& key) = 0;
};

} // namespace orv
