#pragma once

#include "app/backend/APIClient.h"
#include "app/backend/BulkDeleteResponse.h"

#include <cstdint>
#include <variant>
#include <vector>

namespace orv {

// Removes notes from the user's library on the backend; callers update their own lists.
class NotesService {
public:
  explicit NotesService(APIClient& apiClient) : apiClient(apiClient) {}

  // DELETE "/api/notes/<id>"; the reply's record is dropped.
  Cancellable deleteNote(int64_t id, APIClient::Completion<std::monostate> done);
  // POST "/api/notes/bulk-delete" with the ids as given, duplicates kept.
  Cancellable bulkDeleteNotes(std::vector<int64_t> ids,
                              APIClient::Completion<BulkDeleteResponse> done);

  APIClient& apiClient;
};

} // namespace orv
