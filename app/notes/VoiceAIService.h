#pragma once

namespace orv {

class APIClient;

// The voice assistant's backend client; it asks nothing of the backend yet.
class VoiceAIService {
public:
  explicit VoiceAIService(APIClient& client) : apiClient(client) {}
  APIClient& apiClient;
};

} // namespace orv
