#pragma once

#include "app/state/AccountBackend.h"

namespace orv {

class APIClient;

// The application state's backend calls through the shared backend client. Only the client's
// `unauthorized` ends a stored session; every other failure keeps the client's own text.
class ApiAccountBackend final : public AccountBackend {
public:
  explicit ApiAccountBackend(APIClient& apiClient) : apiClient_(apiClient) {}

  void fetchMe(std::function<void(BackendResult<UserResponse>)> reply) override;
  void fetchProfileImage(std::function<void(BackendResult<ProfileImageResponse>)> reply) override;
  void fetchNotes(std::function<void(BackendResult<std::vector<Note>>)> reply) override;

private:
  APIClient& apiClient_;
};

} // namespace orv
