#pragma once

#include "app/shell/AccountBackend.h"
#include "app/shell/SessionTokenStore.h"
#include "base/SerialQueue.h"

#include <string>

namespace orv {

// The shell's three backend calls over HTTP(S), until the shared backend client takes them
// over: authenticated JSON GETs with the stored token read anew for each call, a 60-second
// limit, and replies sorted the way the session restore needs (401 without a JSON error body is
// `unauthorized`, everything else that fails is `other`). Plain http only for loopback hosts.
class HttpAccountBackend final : public AccountBackend {
public:
  HttpAccountBackend(std::string baseUrl, SessionTokenStore& tokens, double timeoutSeconds = 60);

  void fetchMe(std::function<void(BackendResult<UserResponse>)> reply) override;
  void fetchProfileImage(std::function<void(BackendResult<ProfileImageResponse>)> reply) override;
  void fetchNotes(std::function<void(BackendResult<std::vector<Note>>)> reply) override;

  struct RawReply {
    long status = 0;
    std::string body;
  };
  // Nothing when the address is refused or the transport failed (`error` says why).
  std::optional<RawReply> get(const std::string& path, std::string& error);

private:
  template <class T> void fetch(std::string path, std::function<void(BackendResult<T>)> reply);

  std::string baseUrl_;
  SessionTokenStore& tokens_;
  double timeoutSeconds_;
  SerialQueue queue_;
};

} // namespace orv
