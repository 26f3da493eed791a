/*
 * Sends single and bulk note deletions through the API client, handing the outcome to the caller's
 * completion.
 */
#include "app/backend/NotesService.h"

#include "app/backend/BulkDeleteRequest.h"
#include "app/backend/DeleteNoteResponse.h"

#include <string>

namespace orv {

Cancellable NotesService::deleteNote(int64_t id, APIClient::Completion<std::monostate> done) {
  return apiClient.remove<DeleteNoteResponse>(
      "/api/notes/" + std::to_string(id), [done = std::move(done)](Outcome<DeleteNoteResponse> r) {
        // The caller learns only that the deletion succeeded, or gets the client's error
        // unchanged. The bulk call instead passes its whole reply on.
        done(r.ok() ? Outcome<std::monostate>::success({})
                    : Outcome<std::monostate>::failure(r.error()));
      });
}

Cancellable NotesService::bulkDeleteNotes(std::vector<int64_t> ids,
                                          APIClient::Completion<BulkDeleteResponse> done) {
  return apiClient.post<BulkDeleteResponse>("/api/notes/bulk-delete",
                                            BulkDeleteRequest{std::move(ids)}, std::move(done));
}

} // namespace orv
