#pragma once

#include "app/backend/MessageResponse.h"
#include "app/backend/NetworkError.h"
#include "base/Executor.h"
#include "base/Outcome.h"
#include "base/StrictJson.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpSession.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orv {

class KeychainManager;

// The backend client: builds every call from the base address, the path, the method, the
// time-out, the JSON headers and the session token, sends it over the shared HTTP session and
// decodes the reply (or classifies the failure). No operation blocks its caller: building, the
// secret-store read included, runs on the background executor, and `done` is called there.
//
// A call fails with one of: NetworkError; TransportError (the transport's own error, also for a
// cancelled call); EncodeError (the body could not be encoded). Outcome carries it.
// Destroying the client cancels its running calls and waits until each is handed back.
class APIClient {
public:
  struct Configuration {
    std::string baseURL;                // default: BackendBaseURL::current()
    HttpSession::Configuration session; // 30 s idle, 300 s transfer, the system CA store
    // Sees each request just before it is sent (diagnostics, tests).
    std::function<void(const HttpRequest&)> willSend;
  };
  template <class T> using Completion = std::function<void(Outcome<T>)>;
  using Headers = std::vector<std::pair<std::string, std::string>>;
  // What the shell wires to the e-mail verification prompt; runs on the main executor.
  using VerificationPrompt = std::function<void()>;

  static constexpr double defaultTimeout = 60;

  // The build's base address, the shared secret store, the shared worker pool, the main
  // executor.
  APIClient();
  APIClient(Configuration configuration, KeychainManager& keychain, Executor& background,
            Executor& main);
  ~APIClient();
  APIClient(const APIClient&) = delete;
  APIClient& operator=(const APIClient&) = delete;

  void setVerificationPrompt(VerificationPrompt prompt);

  // An HTTP reply of the backend to any call, whatever its status: the backend is there.
  struct Answer {
    int status = 0;
    bool authorized = false; // the call carried the session token
  };
  // Runs on the background executor for every reply, before the call's own completion.
  int observeAnswers(std::function<void(const Answer&)> observer);
  void stopObservingAnswers(int token);

  template <class T>
  Cancellable get(std::string path, Completion<T> done, bool requiresAuth = true,
                  std::optional<double> timeout = std::nullopt) {
    return call<T>("GET", std::move(path), std::nullopt, std::move(done), requiresAuth,
                   timeout.value_or(defaultTimeout));
  }
  template <class T, class Body>
  Cancellable post(std::string path, Body body, Completion<T> done, bool requiresAuth = true,
                   std::optional<double> timeout = std::nullopt) {
    return call<T>("POST", std::move(path), bodyEncoder(std::move(body)), std::move(done),
                   requiresAuth, timeout.value_or(defaultTimeout));
  }
  template <class T, class Body>
  Cancellable put(std::string path, Body body, Completion<T> done, bool requiresAuth = true) {
    return call<T>("PUT", std::move(path), bodyEncoder(std::move(body)), std::move(done),
                   requiresAuth, defaultTimeout);
  }
  // DELETE.
  template <class T>
  Cancellable remove(std::string path, Completion<T> done, bool requiresAuth = true) {
    return call<T>("DELETE", std::move(path), std::nullopt, std::move(done), requiresAuth,
                   defaultTimeout);
  }

  // POST without a body or "Content-Type", for endpoints that only answer a message (a new
  // verification code, signing out, deleting the account): 60 s, the token when
  // `requiresAuth`; without a stored token it fails with `unauthorized` and sends nothing.
  Cancellable sendBackendPost(std::string path, bool requiresAuth,
                              Completion<MessageResponse> done);
  // POST of a body the caller has encoded already, with headers of its own (an
  // "Idempotency-Key"): built and counted as every other call, the token included.
  template <class T>
  Cancellable postEncoded(std::string path, std::string json, Headers headers, Completion<T> done,
                          bool requiresAuth = true) {
    return call<T>("POST", std::move(path), BodyEncoder([json = std::move(json)] { return json; }),
                   std::move(done), requiresAuth, defaultTimeout, std::move(headers));
  }
  // As above, under the caller's own cancellation, with the token and no headers of its own.
  template <class T>
  void postEncoded(std::string path, std::string json, Cancellable cancel, Completion<T> done) {
    call<T>("POST", std::move(path), BodyEncoder([json = std::move(json)] { return json; }),
            std::move(done), true, defaultTimeout, {}, std::move(cancel));
  }

  // The recipe for senders that build their own request (the account service, the OAuth
  // flow): base address + path, 60 s, "Accept", the token when `requiresAuth`, and for a body
  // "Content-Type" and the already encoded JSON. Blocks on the secret store: call it off the
  // main thread. Throws NetworkError (invalidURL, unauthorized).
  HttpRequest makeRequest(const std::string& method, const std::string& path, bool requiresAuth,
                          std::optional<std::string> jsonBody = std::nullopt) const;

  // Sends a prepared request and decodes the reply as T (see the class comment for failures).
  template <class T> void perform(HttpRequest request, Cancellable cancel, Completion<T> done) {
    auto tracked = track<T>(cancel, std::move(done));
    sendAndDecode<T>(std::move(request), std::move(cancel), std::move(tracked));
  }

  // The text a caller shows for any failure of a call.
  static std::string describe(const std::exception_ptr& error);

  const Configuration& configuration() const { return configuration_; }
  // Where building and completions run; services that fail before calling use it too.
  Executor& backgroundExecutor() const { return background_; }

  // What the response step makes of a reply, decoding aside (exposed for tests).
  struct Reply {
    std::string body;           // a 2xx reply's body
    std::exception_ptr failure; // set for every other outcome
    bool promptVerification = false;
  };
  static Reply classify(const HttpResponse& response);
  static void logDecodeFailure(const DecodeError& error);

private:
  using BodyEncoder = std::function<std::string()>; // throws EncodeError

  template <class Body> static std::optional<BodyEncoder> bodyEncoder(Body body) {
    return BodyEncoder([body = std::move(body)] {
      auto encoded = encodeJson(body);
      if (!encoded)
        throw *encoded.error;
      return std::move(*encoded.text);
    });
  }

  template <class T>
  Cancellable call(const char* method, std::string path, std::optional<BodyEncoder> body,
                   Completion<T> done, bool requiresAuth, double timeout, Headers headers = {},
                   Cancellable cancel = {}) {
    // Counted before anything runs on the background executor: the client's end waits for it.
    build(method, std::move(path), std::move(body), requiresAuth, timeout, cancel,
          [this, cancel, headers = std::move(headers), done = track<T>(cancel, std::move(done))](
              std::variant<HttpRequest, std::exception_ptr> r) mutable {
            if (auto* error = std::get_if<std::exception_ptr>(&r))
              return done(Outcome<T>::failure(*error));
            auto& request = std::get<HttpRequest>(r);
            for (const auto& [name, value] : headers)
              request.setHeader(name, value);
            sendAndDecode<T>(std::move(request), cancel, std::move(done));
          });
    return cancel;
  }

  template <class T>
  void sendAndDecode(HttpRequest request, Cancellable cancel, Completion<T> done) {
    send(std::move(request), std::move(cancel), [done = std::move(done)](Reply reply) {
      if (reply.failure)
        return done(Outcome<T>::failure(reply.failure));
      auto decoded = decodeJson<T>(reply.body);
      if (decoded)
        return done(Outcome<T>::success(std::move(*decoded.value)));
      logDecodeFailure(*decoded.error);
      done(Outcome<T>::failure(NetworkError::decodingError(decoded.error->description())));
    });
  }

  // Registers a running call. Its completion unregisters it first, so that `done` may itself
  // destroy the client; nothing of the client is touched after that.
  template <class T> Completion<T> track(const Cancellable& cancel, Completion<T> done) {
    uint64_t id = begin(cancel);
    return [this, id, done = std::move(done)](Outcome<T> r) {
      end(id);
      done(std::move(r));
    };
  }
  uint64_t begin(const Cancellable& cancel);
  void end(uint64_t id);
  bool isClosing() const;

  void build(std::string method, std::string path, std::optional<BodyEncoder> body,
             bool requiresAuth, double timeout, Cancellable cancel,
             std::function<void(std::variant<HttpRequest, std::exception_ptr>)> next);
  void send(HttpRequest request, Cancellable cancel, std::function<void(Reply)> next);
  void answered(const Answer& answer);

  Configuration configuration_;
  KeychainManager& keychain_;
  Executor& background_;
  Executor& main_;
  std::unique_ptr<HttpSession> session_;
  mutable std::mutex promptMutex_;
  VerificationPrompt prompt_;
  mutable std::mutex answersMutex_;
  std::map<int, std::function<void(const Answer&)>> answerObservers_;
  int nextAnswerObserver_ = 1;
  mutable std::mutex callsMutex_;
  std::condition_variable callsDone_;
  std::map<uint64_t, Cancellable> calls_;
  uint64_t nextCall_ = 1;
  bool closing_ = false;
};

} // namespace orv
