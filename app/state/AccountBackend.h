#pragma once

#include "app/backend/Note.h"
#include "app/backend/NoteSourceContext.h"
#include "app/backend/ProfileImageResponse.h"
#include "app/backend/User.h"
#include "app/backend/UserResponse.h"
#include "app/state/BackendFailure.h"

#include <functional>
#include <vector>

namespace orv {

// The backend calls of the application state. Replies may arrive on any thread.
class AccountBackend {
public:
  virtual ~AccountBackend() = default;
  // Authenticated GET "/api/auth/me".
  virtual void fetchMe(std::function<void(BackendResult<UserResponse>)> reply) = 0;
  // Authenticated GET "/api/user/profile-image".
  virtual void
  fetchProfileImage(std::function<void(BackendResult<ProfileImageResponse>)> reply) = 0;
  // Authenticated GET "/api/notes".
  virtual void fetchNotes(std::function<void(BackendResult<std::vector<Note>>)> reply) = 0;
};

} // namespace orv
