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
  static Note note(const StoredNote& row);
};

} // namespace orv
