#include "app/meetings/actions/ActionsService.h"

#include "app/backend/ActionsResponse.h"
#include "app/backend/ExtractActionsRequest.h"

namespace orv {
namespace {

APIClient::Completion<ActionsResponse> itemsOf(APIClient::Completion<ActionsService::Items> done) {
  return [done = std::move(done)](Outcome<ActionsResponse> reply) {
    if (!reply.ok())
      return done(Outcome<ActionsService::Items>::failure(reply.error()));
    done(Outcome<ActionsService::Items>::success(reply.value().actions));
  };
}

} // namespace

std::string ActionsService::actionsPath(const std::string& status, std::optional<int64_t> noteId) {
  std::string path = "/api/actions?status=" + status;
  if (noteId)
    path += "&noteId=" + std::to_string(*noteId);
  return path;
}

Cancellable ActionsService::fetchActions(const std::string& status, std::optional<int64_t> noteId,
                                         APIClient::Completion<Items> done) {
  return client_.get<ActionsResponse>(actionsPath(status, noteId), itemsOf(std::move(done)));
}

Cancellable ActionsService::extractActions(int64_t noteId, APIClient::Completion<Items> done) {
  return client_.post<ActionsResponse>("/api/notes/" + std::to_string(noteId) + "/actions/extract",
                                       ExtractActionsRequest{}, itemsOf(std::move(done)));
}

} // namespace orv
