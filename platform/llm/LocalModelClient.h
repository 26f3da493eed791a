#pragma once

#include "base/Executor.h"
#include "base/Outcome.h"
#include "platform/http/HttpResponse.h"
#include "platform/http/TransportError.h"
#include "platform/llm/ChatRequest.h"
#include "platform/llm/LocalModelParameters.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orv {

class HttpSession;

// The client of a local OpenAI-compatible server (llama.cpp server, Ollama). Only addresses on
// this machine are used (127.0.0.0/8, ::1, localhost); any other address is refused with a log
// line and counts as unset. Redirects are not followed.
//
// Availability is probed on the server's models listing: no address gives "not-enabled"; a
// server that does not answer within the probe time, is still loading its model or does not
// list the model gives "not-ready"; any other failure "unknown". A probe's answer serves one
// take: the take's start probes, and a read without a fresh answer probes again.
//
// Callbacks run on `delivery`, never on the HTTP session's own thread.
class LocalModelClient : public std::enable_shared_from_this<LocalModelClient> {
public:
  using Availability = std::function<void(std::optional<std::string> unavailableReason)>;
  using ParametersSource = std::function<LocalModelParameters()>;

  // `timer` bounds the probe; `parameters` is read afresh for every probe and call. The session
  // must outlive the client; calls in flight keep the client alive.
  static std::shared_ptr<LocalModelClient> make(HttpSession& session, Executor& timer,
                                                Executor& delivery, ParametersSource parameters);

  // A take starts: probes the server now; `then` gets the answer.
  void beginTake(Availability then = {});
  // The current take's answer; probes when the take has none yet or it was already used.
  void unavailableReason(Availability done);

  // One chat completion: the first choice's text. Fails with LocalModelError; `cancelled`
  // turning true ends the HTTP transfer.
  void complete(ChatRequest request, Cancellable cancelled,
                std::function<void(Outcome<std::string>)> done);

  // The base address with "/v1" when acceptable: http or https on a loopback host; nothing
  // otherwise.
  static std::optional<std::string> apiBase(const std::string& address);

  struct Probe; // one probe and the callers waiting for it

private:
  LocalModelClient(HttpSession& session, Executor& timer, Executor& delivery,
                   ParametersSource parameters);
  std::shared_ptr<Probe> startProbe();
  void runProbe(const std::shared_ptr<Probe>& probe);
  void attach(const std::shared_ptr<Probe>& probe, Availability done);
  std::optional<std::string> probeAnswer(const std::variant<HttpResponse, TransportError>& outcome,
                                         const std::string& wanted);
  std::optional<std::string> judgeListing(const std::string& body, const std::string& wanted);

  HttpSession& session_;
  Executor& timer_;
  Executor& delivery_;
  ParametersSource parameters_;
  mutable std::mutex mutex_;
  std::shared_ptr<Probe> current_;
  bool currentUsed_ = true;
  std::string listedModel_; // the first model of the last listing
};

} // namespace orv
