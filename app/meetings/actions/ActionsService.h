#pragma once

#include "app/backend/APIClient.h"
#include "app/backend/ActionItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The client of the backend's action endpoints. Completions run where the backend client
// delivers them (its background executor); failures of the client are passed on unchanged.
class ActionsService {
public:
  using Items = std::vector<ActionItem>;

  explicit ActionsService(APIClient& client) : client_(client) {}

  // "/api/actions?status=<status>", then "&noteId=<id>" when a note is given.
  static std::string actionsPath(const std::string& status, std::optional<int64_t> noteId);

  // The items of one status, optionally of one note (authenticated GET, default time-out).
  Cancellable fetchActions(const std::string& status, std::optional<int64_t> noteId,
                           APIClient::Completion<Items> done);
  // Asks the backend to find the note's actions (authenticated POST with the current time
  // zone, default time-out); answers the note's open items.
  Cancellable extractActions(int64_t noteId, APIClient::Completion<Items> done);

private:
  APIClient& client_;
};

} // namespace orv
