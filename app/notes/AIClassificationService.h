#pragma once

namespace orv {

class APIClient;

// The classification backend client; it asks nothing of the backend yet.
class AIClassificationService {
public:
  explicit AIClassificationService(APIClient& client) : apiClient(client) {}
  APIClient& apiClient;
};

} // namespace orv
