#pragma once

namespace orv {

class APIClient;

// The note insights' backend client; it asks nothing of the backend yet.
class NoteInsightsService {
public:
  explicit NoteInsightsService(APIClient& client) : apiClient(client) {}
  APIClient& apiClient;
};

} // namespace orv
