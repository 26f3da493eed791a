/*
 * Runs backend calls in stages: a call is registered, its request is built on the background
 * executor, the session sends it, and the reply is classified back on the background executor
 * before the completion runs. Failures travel along the same path as exception pointers instead of
 * being thrown at the caller. The table of running calls ties this to the client's lifetime, since
 * the destructor waits until it is empty. Separate mutexes guard the calls, the answer observers
 * and the verification prompt.
 */
#include "app/backend/APIClient.h"

#include "app/backend/APIError.h"
#include "app/backend/BackendAddress.h"
#include "app/backend/BackendBaseURL.h"
#include "app/backend/KeychainManager.h"
#include "base/Log.h"
#include "base/MainExecutor.h"
#include "base/WorkerPool.h"
#include "platform/http/HttpAddress.h"
#include "platform/http/TransportError.h"

#include <cstdio>

namespace orv {

namespace {
constexpr const char* verificationCode = "EMAIL_VERIFICATION_REQUIRED";

// Fills in only an empty base address; the other settings pass through as given.
APIClient::Configuration withDefaults(APIClient::Configuration c) {
  if (c.baseURL.empty())
    c.baseURL = BackendBaseURL::current();
  return c;
}
} // namespace

APIClient::APIClient()
    : APIClient(Configuration{}, KeychainManager::shared(), WorkerPool::shared(),
                MainExecutor::shared()) {}

// The session is built from configuration_, not from the parameter, which has been moved from by
// then. This relies on configuration_ being declared before session_.
APIClient::APIClient(Configuration configuration, KeychainManager& keychain, Executor& background,
                     Executor& main)
    : configuration_(withDefaults(std::move(configuration))), keychain_(keychain),
      background_(background), main_(main),
      session_(std::make_unique<HttpSession>(configuration_.session)) {}

// The order matters: closing_ stops queued builds, cancelling hurries the running calls, and the
// wait lets each one reach end(). Only then may the session go, as no call can still be using it.
APIClient::~APIClient() {
  std::unique_lock lock(callsMutex_);
  closing_ = true;
  // callsMutex_ is held here and is not recursive, so nothing that runs inside cancel() may call
  // begin() or end() on this thread.
  for (auto& [id, cancel] : calls_)
    cancel.cancel();
  callsDone_.wait(lock, [this] { return calls_.empty(); });
  lock.unlock();
  session_.reset();
}

uint64_t APIClient::begin(const Cancellable& cancel) {
  std::lock_guard lock(callsMutex_);
  uint64_t id = nextCall_++;
  calls_.emplace(id, cancel);
  // A call that starts during the shutdown is still counted, but cancelled at once, so it too
  // finishes through end().
  if (closing_)
    cancel.cancel();
  return id;
}

void APIClient::end(uint64_t id) {
  std::lock_guard lock(callsMutex_);
  calls_.erase(id);
  // Notified with the mutex still held: the waiting destructor cannot go on and destroy the
  // condition variable before notify_all has returned.
  if (calls_.empty())
    callsDone_.notify_all();
}

void APIClient::setVerificationPrompt(VerificationPrompt prompt) {
  std::lock_guard lock(promptMutex_);
  prompt_ = std::move(prompt);
}

HttpRequest APIClient::makeRequest(const std::string& method, const std::string& path,
                                   bool requiresAuth, std::optional<std::string> jsonBody) const {
  HttpRequest request;
  // Plain concatenation, with no slash added: a base ending in "/api" and the path "notes" would
  // give "/apinotes".
  request.url = configuration_.baseURL + path;
  if (!HttpAddress::isPermitted(request.url))
    throw NetworkError::invalidURL(); // nothing sent, the secret store not read
  request.method = method;
  request.timeout = defaultTimeout;
  request.setHeader("Accept", "application/json");
  if (requiresAuth) {
    const SecretRead read = keychain_.readChecked(KeychainManager::tokenKey);
    auto token = read.valueIfFound();
    // A locked keyring still holds the session: the call waits for it, it is not signed out.
    if (read.status == SecretRead::Status::unreadable)
      throw NetworkError::keyringLocked();
    // Reached only when the store could be read and held no token. A token that the migration
    // returns is used for this very request.
    if (!token)
      token = keychain_.migrateFromDataProtectionKeychain(KeychainManager::tokenKey);
    if (!token)
      throw NetworkError::unauthorized();
    request.setHeader("Authorization", "Bearer " + *token);
  }
  if (jsonBody) {
    request.setHeader("Content-Type", "application/json");
    request.body = std::move(jsonBody);
  }
  return request;
}

Cancellable APIClient::sendBackendPost(std::string path, bool requiresAuth,
                                       Completion<MessageResponse> done) {
  return call<MessageResponse>("POST", std::move(path), std::nullopt, std::move(done), requiresAuth,
                               defaultTimeout);
}

void APIClient::build(std::string method, std::string path, std::optional<BodyEncoder> body,
                      bool requiresAuth, double timeout, Cancellable cancel,
                      std::function<void(std::variant<HttpRequest, std::exception_ptr>)> next) {
  // Capturing the bare `this` works because call() registers the call before posting, and the
  // destructor waits for registered calls.
  background_.post([this, method = std::move(method), path = std::move(path),
                    body = std::move(body), requiresAuth, timeout, cancel = std::move(cancel),
                    next = std::move(next)] {
    try {
      if (isClosing())
        throw TransportError{TransportError::Code::cancelled, "client closed"};
      if (cancel.isCancelled()) // nothing read from the secret store for it
        throw TransportError{TransportError::Code::cancelled, {}};
      HttpRequest request = makeRequest(method, path, requiresAuth);
      // Replaces the default that makeRequest has just set.
      request.timeout = timeout;
      if (body) {
        request.setHeader("Content-Type", "application/json");
        // With this order a call without a token fails as unauthorized even if its body could not
        // be encoded either.
        request.body = (*body)(); // after the token, as the recipe orders it
      }
      next(std::move(request));
    } catch (...) {
      // Covers the cancellations thrown above as well as token and encoding errors, so the caller
      // gets them all through `next`.
      next(std::current_exception());
    }
  });
}

int APIClient::observeAnswers(std::function<void(const Answer&)> observer) {
  std::lock_guard lock(answersMutex_);
  answerObservers_[nextAnswerObserver_] = std::move(observer);
  // Returns the key used on the line above and then advances it: the first observer gets 1, the
  // second 2, and a removed token is not given out again.
  return nextAnswerObserver_++;
}

// An unknown token is ignored. An observer that a running answered() has already copied may still
// be called once after this returns.
void APIClient::stopObservingAnswers(int token) {
  std::lock_guard lock(answersMutex_);
  answerObservers_.erase(token);
}

void APIClient::answered(const Answer& answer) {
  // The observers are copied and then called without the lock, so one of them may add or remove
  // observers without a deadlock.
  std::vector<std::function<void(const Answer&)>> observers;
  {
    std::lock_guard lock(answersMutex_);
    for (const auto& [token, observer] : answerObservers_)
      observers.push_back(observer);
  }
  for (const auto& observer : observers)
    observer(answer);
}

bool APIClient::isClosing() const {
  std::lock_guard lock(callsMutex_);
  return closing_;
}

void APIClient::send(HttpRequest request, Cancellable cancel, std::function<void(Reply)> next) {
  // A call cancelled while it was being built ends here, before willSend or the session sees it.
  if (cancel.isCancelled()) {
    next({{}, std::make_exception_ptr(TransportError{TransportError::Code::cancelled, {}}), false});
    return;
  }
  if (configuration_.willSend)
    configuration_.willSend(request);
  // Read now, because the request is moved into the session on the next line.
  const bool authorized = request.header("Authorization") != nullptr;
  session_->send(std::move(request), std::move(cancel),
                 [this, authorized, next = std::move(next)](HttpSession::Outcome outcome) mutable {
                   // Off the session's thread: classifying and decoding may take a while.
                   background_.post([this, authorized, outcome = std::move(outcome),
                                     next = std::move(next)]() mutable {
                     // A transport error means there was no reply, so the observers hear nothing
                     // and classify() is skipped.
                     if (auto* error = std::get_if<TransportError>(&outcome))
                       return next({{}, std::make_exception_ptr(*error), false});
                     const HttpResponse& response = std::get<HttpResponse>(outcome);
                     if (response.isHTTP)
                       answered({response.status, authorized});
                     Reply reply = classify(response);
                     if (reply.promptVerification) {
                       VerificationPrompt prompt;
                       {
                         std::lock_guard lock(promptMutex_);
                         // Copied under the lock and posted to the main executor, so the prompt
                         // itself runs without promptMutex_ held.
                         prompt = prompt_;
                       }
                       if (prompt)
                         main_.post(std::move(prompt));
                     }
                     // Must stay last: it may end the call, and its completion may destroy the
                     // client, so no member can be used afterwards.
                     next(std::move(reply));
                   });
                 });
}

// Sorts a reply by status alone, except for 4xx, where a decodable error body wins. A 401 with
// such a body becomes an apiError carrying its text; without one it becomes unauthorized. A 304
// falls through to unknown.
APIClient::Reply APIClient::classify(const HttpResponse& response) {
  Reply reply;
  if (!response.isHTTP) {
    reply.failure = std::make_exception_ptr(NetworkError::invalidResponse());
    return reply;
  }
  int status = response.status;
  // Stamps the HTTP status on the error, so callers can still tell 403 from 404 when both became
  // an apiError.
  auto fail = [&reply, status](NetworkError error) {
    error.status = status;
    reply.failure = std::make_exception_ptr(std::move(error));
  };
  if (status >= 200 && status <= 299) {
    reply.body = response.body;
  } else if (status >= 400 && status <= 499) {
    auto body = decodeJson<APIError>(response.body); // a failure here is silent
    if (body) {
      const APIError& apiError = *body;
      // Both conditions are needed: another 403, or the same code under a different status, stays
      // an ordinary error.
      reply.promptVerification = status == 403 && apiError.code == verificationCode;
      fail(NetworkError::apiError(apiError.description()));
    } else if (status == 401) {
      fail(NetworkError::unauthorized());
    } else {
      fail(NetworkError::clientError(status));
    }
  } else if (status == 507) {
    fail(NetworkError::serverFull());
  } else if (status >= 500 && status <= 599) {
    fail(NetworkError::serverError(status));
  } else {
    fail(NetworkError::unknown(status));
  }
  return reply;
}

// Lines with the tag lose it and go to the log under "Decode": "[Decode] missing key" is logged as
// "missing key". Other lines go to standard output unchanged and are flushed one by one.
void APIClient::logDecodeFailure(const DecodeError& error) {
  static const std::string tag = "[Decode] ";
  for (const auto& line : error.diagnosticLines()) {
    if (line.rfind(tag, 0) == 0) {
      Log::line("Decode", line.substr(tag.size()));
    } else {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
    }
  }
}

// An exception_ptr can be inspected only by rethrowing it, so the handlers here serve as a type
// switch. A null pointer, meaning no failure, gives an empty text.
std::string APIClient::describe(const std::exception_ptr& error) {
  if (!error)
    return {};
  try {
    std::rethrow_exception(error);
  } catch (const NetworkError& e) {
    return e.description();
  } catch (const TransportError& e) {
    return e.description();
  } catch (const EncodeError& e) {
    return e.description();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "An unknown error occurred";
  }
}

} // namespace orv
