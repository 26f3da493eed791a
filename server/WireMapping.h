#pragma once

#include "app/backend/Note.h"
#include "app/backend/User.h"
#include "server/StoredNote.h"
#include "server/StoredUser.h"

namespace orv {

// Stored rows as the records the application reads.
class WireMapping {
public:
  static User user(const StoredUser& row);
  // Takes the row by value: its texts move into the record.
  static Note note(StoredNote row);
  // The row's stored intents; nothing when it has none or they no longer decode (they are
  // then left out rather than failing a whole list).
  static std::optional<IntentsExtractResponse> intents(const StoredNote& row);
};

} // namespace orv
