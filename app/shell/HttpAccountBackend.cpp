#include "app/shell/HttpAccountBackend.h"

#include "app/backend/NotesResponse.h"
#include "base/StrictJson.h"

#include <curl/curl.h>

namespace orv {
namespace {

size_t collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

bool isLoopbackHttp(const std::string& url) {
  for (const char* prefix : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:",
                             "http://localhost/", "http://[::1]:", "http://[::1]/"})
    if (url.rfind(prefix, 0) == 0)
      return true;
  return false;
}

template <class T> struct WireReply {
  using Record = T;
  static T value(T record) { return record; }
};
template <> struct WireReply<std::vector<Note>> {
  using Record = NotesResponse;
  static std::vector<Note> value(NotesResponse record) { return std::move(record.notes); }
};

} // namespace

HttpAccountBackend::HttpAccountBackend(std::string baseUrl, SessionTokenStore& tokens,
                                       double timeoutSeconds)
    : baseUrl_(std::move(baseUrl)), tokens_(tokens), timeoutSeconds_(timeoutSeconds),
      queue_("account-backend") {
  curl_global_init(CURL_GLOBAL_DEFAULT);
}

std::optional<HttpAccountBackend::RawReply> HttpAccountBackend::get(const std::string& path,
                                                                    std::string& error) {
  std::string url = baseUrl_ + path;
  if (url.rfind("https://", 0) != 0 && !isLoopbackHttp(url)) {
    error = "The backend address must use https";
    return std::nullopt;
  }
  auto token = tokens_.read();
  if (!token)
    token = tokens_.migrateFromDataProtectionKeychain();
  if (!token)
    return RawReply{401, ""}; // no session: nothing is sent
  CURL* curl = curl_easy_init();
  if (!curl) {
    error = "The request could not be started";
    return std::nullopt;
  }
  RawReply reply;
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Accept: application/json");
  headers = curl_slist_append(headers, ("Authorization: Bearer " + *token).c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeoutSeconds_ * 1000));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  CURLcode rc = curl_easy_perform(curl);
  if (rc == CURLE_OK)
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  else
    error = curl_easy_strerror(rc);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK)
    return std::nullopt;
  return reply;
}

template <class T>
void HttpAccountBackend::fetch(std::string path, std::function<void(BackendResult<T>)> reply) {
  queue_.post([this, path = std::move(path), reply = std::move(reply)] {
    std::string error;
    auto raw = get(path, error);
    using Kind = BackendFailure::Kind;
    if (!raw)
      return reply(BackendFailure{Kind::other, error});
    if (raw->status >= 200 && raw->status < 300) {
      auto decoded = decodeJson<typename WireReply<T>::Record>(raw->body);
      if (!decoded)
        return reply(BackendFailure{Kind::other, decoded.error->description()});
      return reply(WireReply<T>::value(std::move(*decoded)));
    }
    auto body = nlohmann::json::parse(raw->body, nullptr, false);
    if (raw->status >= 400 && raw->status < 500 && body.is_object()) {
      std::string text = "An unknown error occurred";
      for (const char* key : {"error", "message"})
        if (body.contains(key) && body[key].is_string()) {
          text = body[key].get<std::string>();
          break;
        }
      return reply(BackendFailure{Kind::other, text});
    }
    if (raw->status == 401)
      return reply(BackendFailure{Kind::unauthorized, "Please sign in again"});
    return reply(
        BackendFailure{Kind::other, "Request failed (" + std::to_string(raw->status) + ")"});
  });
}

void HttpAccountBackend::fetchMe(std::function<void(BackendResult<UserResponse>)> reply) {
  fetch<UserResponse>("/api/auth/me", std::move(reply));
}

void HttpAccountBackend::fetchProfileImage(
    std::function<void(BackendResult<ProfileImageResponse>)> reply) {
  fetch<ProfileImageResponse>("/api/user/profile-image", std::move(reply));
}

void HttpAccountBackend::fetchNotes(std::function<void(BackendResult<std::vector<Note>>)> reply) {
  fetch<std::vector<Note>>("/api/notes", std::move(reply));
}

} // namespace orv
