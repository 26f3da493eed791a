/*
 * Asks a model server on this machine whether its model can be used, and sends it chat
 * completions. beginTake and unavailableReason share one Probe, kept in current_ behind mutex_;
 * runProbe requests the listing under a deadline, probeAnswer and judgeListing turn the outcome
 * into a reason word, and settle hands that word to the waiting callers. complete runs apart from
 * the probes and takes only listedModel_ from them. Callbacks are posted to delivery_, early
 * failures included, and a request in flight holds a shared_ptr to the client.
 */
#include "platform/llm/LocalModelClient.h"

#include "base/DeadlineRace.h"
#include "base/Log.h"
#include "base/URLComponents.h"
#include "platform/http/HttpAddress.h"
#include "platform/http/HttpSession.h"
#include "platform/llm/ChatCompletion.h"
#include "platform/llm/LocalModelError.h"
#include "platform/llm/ModelErrorReply.h"
#include "platform/llm/ModelList.h"

#include <algorithm>
#include <variant>

namespace orv {

struct LocalModelClient::Probe {
  std::mutex mutex;
  // The outer optional is empty while the probe runs; the inner one is empty when the model is
  // available and otherwise holds the reason word.
  std::optional<std::optional<std::string>> answer;
  std::vector<Availability> waiters;
};

namespace {

constexpr double probeTransferLimit = 5; // seconds; the probe's own timer ends it far sooner

const char* const notEnabled = "not-enabled";
const char* const notReady = "not-ready";
const char* const unknown = "unknown";

LocalModelError transportFailure(const TransportError& error) {
  using T = TransportError::Code;
  using C = LocalModelError::Code;
  switch (error.code) {
  case T::cancelled:
    return LocalModelError(C::cancelled);
  case T::timedOut:
    return LocalModelError(C::timedOut);
  case T::cannotFindHost:
  case T::cannotConnectToHost:
  case T::networkConnectionLost:
    return LocalModelError(C::unreachable);
  case T::unsupportedURL:
    return LocalModelError(C::notConfigured);
  default:
    return LocalModelError(C::other);
  }
}

// Only status 200 counts as success, so a 302 becomes serverError with status 302. front() relies
// on ChatCompletion::decode having refused an empty list.
Outcome<std::string> completionOf(const HttpSession::Outcome& outcome) {
  using C = LocalModelError::Code;
  if (const auto* error = std::get_if<TransportError>(&outcome))
    return Outcome<std::string>::failure(transportFailure(*error));
  const auto& response = std::get<HttpResponse>(outcome);
  if (!response.isHTTP)
    return Outcome<std::string>::failure(LocalModelError(C::malformedReply));
  if (response.status == 200) {
    auto reply = decodeJson<ChatCompletion>(response.body);
    if (!reply)
      return Outcome<std::string>::failure(LocalModelError(C::malformedReply));
    return Outcome<std::string>::success(reply->choices.front().message.content);
  }
  // A 400 is looked into because it may mean the text is too long. A body that does not decode, or
  // names another error, falls through to serverError with status 400.
  if (response.status == 400)
    if (auto error = decodeJson<ModelErrorReply>(response.body); error && error->exceedsContext())
      return Outcome<std::string>::failure(LocalModelError(C::contextWindowExceeded, 400));
  return Outcome<std::string>::failure(LocalModelError(C::serverError, response.status));
}

} // namespace

LocalModelClient::LocalModelClient(HttpSession& session, Executor& timer, Executor& delivery,
                                   ParametersSource parameters)
    : session_(session), timer_(timer), delivery_(delivery), parameters_(std::move(parameters)) {}

std::shared_ptr<LocalModelClient> LocalModelClient::make(HttpSession& session, Executor& timer,
                                                         Executor& delivery,
                                                         ParametersSource parameters) {
  return std::shared_ptr<LocalModelClient>(
      new LocalModelClient(session, timer, delivery, std::move(parameters)));
}

std::optional<std::string> LocalModelClient::apiBase(const std::string& address) {
  const auto url = URLComponents::parse(address);
  if (!url || (url->scheme != "http" && url->scheme != "https") || url->userInfo || !url->host ||
      url->queryItems || url->fragment || !HttpAddress::isLoopbackHost(*url->host))
    return std::nullopt;
  // Trailing slashes go first so that the suffix test sees the real end: a path of "/v1/" becomes
  // "/v1" and stays so, while "/api" becomes "/api/v1".
  std::string base = address;
  while (!base.empty() && base.back() == '/')
    base.pop_back();
  if (base.size() < 3 || base.compare(base.size() - 3, 3, "/v1") != 0)
    base += "/v1";
  return base;
}

// Replaces the current probe even if it is still running; callers attached to the old one still
// get its answer. `then` does not use up the answer, so the first unavailableReason after it
// shares this probe.
void LocalModelClient::beginTake(Availability then) {
  std::shared_ptr<Probe> probe;
  {
    std::lock_guard lock(mutex_);
    current_ = probe = std::make_shared<Probe>();
    currentUsed_ = false;
  }
  runProbe(probe);
  if (then)
    attach(probe, std::move(then));
}

void LocalModelClient::unavailableReason(Availability done) {
  std::shared_ptr<Probe> probe;
  bool fresh = false;
  {
    std::lock_guard lock(mutex_);
    // After one beginTake, the first read finds currentUsed_ false and shares its probe; a second
    // read finds it true and starts another. The check and the marking share one lock, so two
    // simultaneous reads cannot both take the same answer.
    if (!current_ || currentUsed_) {
      current_ = std::make_shared<Probe>();
      fresh = true;
    }
    currentUsed_ = true;
    probe = current_;
  }
  if (fresh)
    runProbe(probe);
  attach(probe, std::move(done));
}

// Checks for the answer and queues the caller under the same lock that settle takes, so a caller
// either finds the answer or is in the list settle empties; none falls between the two.
void LocalModelClient::attach(const std::shared_ptr<Probe>& probe, Availability done) {
  std::unique_lock lock(probe->mutex);
  if (!probe->answer) {
    probe->waiters.push_back(std::move(done));
    return;
  }
  auto answer = *probe->answer;
  lock.unlock();
  delivery_.post([done = std::move(done), answer] { done(answer); });
}

// Called after mutex_ is released, because judgeListing locks it again and std::mutex is not
// recursive. Without a usable address it settles before returning, and the attach that follows
// finds the answer ready.
void LocalModelClient::runProbe(const std::shared_ptr<Probe>& probe) {
  auto self = shared_from_this();
  auto settle = [self, probe](std::optional<std::string> reason) {
    std::vector<Availability> waiters;
    {
      std::lock_guard lock(probe->mutex);
      probe->answer = reason;
      // The waiters are moved out under the lock and posted after it, so the probe's mutex is not
      // held while delivery_ runs.
      waiters.swap(probe->waiters);
    }
    for (auto& waiter : waiters)
      self->delivery_.post([waiter, reason] { waiter(reason); });
  };
  const LocalModelParameters p = parameters_();
  if (p.address.empty())
    return settle(notEnabled);
  const auto base = apiBase(p.address);
  if (!base) {
    Log::line("OnDevice", "language model address refused: only this machine's own addresses "
                          "(127.0.0.1, ::1, localhost) are used");
    return settle(notEnabled);
  }
  HttpRequest request;
  request.url = *base + "/models";
  request.timeout = probeTransferLimit;
  // The probe's own deadline, 0.25 s by default, decides how long callers wait; the request's 5 s
  // limit is only a backstop. An outcome without a value counts as "not-ready".
  withDeadline<std::optional<std::string>>(
      timer_, seconds(p.probeTimeout),
      [self, request, wanted = p.model](const auto& race, Cancellable cancelled) {
        self->session_.send(request, cancelled, [self, race, wanted](HttpSession::Outcome outcome) {
          race->settle(
              Outcome<std::optional<std::string>>::success(self->probeAnswer(outcome, wanted)));
        });
      },
      [settle](Outcome<std::optional<std::string>> outcome) {
        settle(outcome.ok() ? outcome.value() : std::optional<std::string>(notReady));
      });
}

std::optional<std::string> LocalModelClient::probeAnswer(const HttpSession::Outcome& outcome,
                                                         const std::string& wanted) {
  if (const auto* error = std::get_if<TransportError>(&outcome)) {
    using T = TransportError::Code;
    // These codes mean that no server answered. `cancelled` is among them because the probe's
    // token comes from withDeadline, not from a caller.
    const bool silent = error->code == T::cannotConnectToHost || error->code == T::timedOut ||
                        error->code == T::cannotFindHost ||
                        error->code == T::networkConnectionLost || error->code == T::cancelled;
    return silent ? notReady : unknown;
  }
  const auto& response = std::get<HttpResponse>(outcome);
  if (response.isHTTP && response.status == 503)
    return notReady; // still loading its model
  if (!response.isHTTP || response.status != 200)
    return unknown;
  return judgeListing(response.body, wanted);
}

std::optional<std::string> LocalModelClient::judgeListing(const std::string& body,
                                                          const std::string& wanted) {
  const auto listing = decodeJson<ModelList>(body);
  if (!listing)
    return unknown;
  const auto& models = listing->data;
  {
    std::lock_guard lock(mutex_);
    // Stored even when the wanted model is missing, and emptied by an empty listing, so it follows
    // the last readable listing. An unreadable one leaves it as it was.
    listedModel_ = models.empty() ? std::string() : models.front().id;
  }
  if (wanted.empty())
    return models.empty() ? std::optional<std::string>(notReady) : std::nullopt;
  // The tag is added only to the wanted name: "other" matches a listed "other:latest", but
  // "other:latest" does not match a listed "other".
  const bool listed = std::any_of(models.begin(), models.end(), [&](const auto& m) {
    return m.id == wanted || m.id == wanted + ":latest";
  });
  return listed ? std::nullopt : std::optional<std::string>(notReady);
}

void LocalModelClient::complete(ChatRequest chat, Cancellable cancelled,
                                std::function<void(Outcome<std::string>)> done) {
  auto self = shared_from_this();
  // Takes `done` by reference and moves it out, so it may run once at most and only before `done`
  // is moved into the send callback below.
  auto fail = [self, &done](LocalModelError error) {
    self->delivery_.post(
        [done = std::move(done), error] { done(Outcome<std::string>::failure(error)); });
  };
  const LocalModelParameters p = parameters_();
  const auto base = apiBase(p.address);
  if (!base)
    return fail(LocalModelError(LocalModelError::Code::notConfigured));
  // A model named in the request wins, then the one in the settings, then the first one listed.
  // The lock is needed because a probe's reply may be writing listedModel_.
  if (chat.model.empty()) {
    std::lock_guard lock(mutex_);
    chat.model = p.model.empty() ? listedModel_ : p.model;
  }
  auto body = chat.body();
  if (!body)
    return fail(LocalModelError(LocalModelError::Code::unencodableText));
  HttpRequest request;
  request.method = "POST";
  request.url = *base + "/chat/completions";
  request.setHeader("Content-Type", "application/json");
  request.body = std::move(*body);
  request.timeout = p.callIdleTimeout;
  // The reply is decoded inside the posted task, which keeps the JSON work on delivery_ and off
  // the thread that reports the outcome.
  session_.send(std::move(request), std::move(cancelled),
                [self, done = std::move(done)](HttpSession::Outcome outcome) {
                  self->delivery_.post(
                      [done, outcome = std::move(outcome)] { done(completionOf(outcome)); });
                });
}

} // namespace orv
