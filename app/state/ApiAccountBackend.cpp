/*
 * Sends the account requests through the shared client and turns each outcome into a
 * BackendResult. adapt() wraps the caller's reply: a success passes through a converter, a failure
 * through failureOf(), which sorts the exception into the kinds the state acts on.
 */
#include "app/state/ApiAccountBackend.h"

#include "app/backend/APIClient.h"
#include "app/backend/NotesResponse.h"
#include "platform/http/TransportError.h"

namespace orv {
namespace {

BackendFailure failureOf(const std::exception_ptr& error) {
  try {
    // An exception_ptr hides the type of its error, so it is rethrown for the catch clauses to
    // sort.
    std::rethrow_exception(error);
  } catch (const NetworkError& e) {
    if (e.kind == NetworkError::Kind::unauthorized)
      return {BackendFailure::Kind::unauthorized, e.description()};
    if (e.kind == NetworkError::Kind::noInternet)
      return {BackendFailure::Kind::unreachable, e.description()};
  } catch (const TransportError& e) {
    // A cancelled request does not show that the server is out of reach, so it falls through to
    // `other`.
    if (e.code != TransportError::Code::cancelled)
      return {BackendFailure::Kind::unreachable, e.description()};
  } catch (...) {
  }
  return {BackendFailure::Kind::other, APIClient::describe(error)};
}

template <class T, class Record = T>
APIClient::Completion<Record> adapt(std::function<void(BackendResult<T>)> reply,
                                    T (*value)(const Record&)) {
  // The completion owns the reply and a plain function pointer and holds nothing of the backend
  // object.
  return [reply = std::move(reply), value](Outcome<Record> outcome) {
    if (outcome.ok())
      reply(value(outcome.value()));
    else
      reply(failureOf(outcome.error()));
  };
}

template <class T> T same(const T& record) {
  return record;
}
std::vector<Note> notesOf(const NotesResponse& r) {
  return r.notes;
}

} // namespace

void ApiAccountBackend::fetchMe(std::function<void(BackendResult<UserResponse>)> reply) {
  apiClient_.get<UserResponse>("/api/auth/me", adapt(std::move(reply), &same<UserResponse>));
}

void ApiAccountBackend::fetchProfileImage(
    std::function<void(BackendResult<ProfileImageResponse>)> reply) {
  apiClient_.get<ProfileImageResponse>("/api/user/profile-image",
                                       adapt(std::move(reply), &same<ProfileImageResponse>));
}

void ApiAccountBackend::fetchNotes(std::function<void(BackendResult<std::vector<Note>>)> reply) {
  apiClient_.get<NotesResponse>("/api/notes", adapt(std::move(reply), &notesOf));
}

} // namespace orv
