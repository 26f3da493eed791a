#pragma once

#include "base/Executor.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"
#include "platform/http/TransportError.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <variant>

namespace orv {

// An HTTP session its callers share (every backend call does): libcurl over one multi handle, so
// all transfers share one connection cache (and DNS and TLS session caches) and connections are
// reused. One background thread drives every transfer; send() never blocks its caller.
class HttpSession {
public:
  struct Configuration {
    // Longest idle wait for data when a request does not carry its own time-out.
    double idleTimeout = 30;
    // Longest time for one whole transfer; 0: no limit (the idle limit still holds).
    double transferTimeout = 300;
    // PEM bundle of trusted roots; empty means the system's CA store.
    std::string caFile;
  };

  using Outcome = std::variant<HttpResponse, TransportError>;
  using Completion = std::function<void(Outcome)>;

  HttpSession();
  explicit HttpSession(Configuration configuration);
  ~HttpSession(); // ends transfers still running with `cancelled`
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  // Sends `request`; `done` runs exactly once, on the session's thread, so it must only hand
  // the outcome on. Setting `cancel` ends the transfer with TransportError::Code::cancelled.
  void send(HttpRequest request, Cancellable cancel, Completion done);

  const Configuration& configuration() const { return configuration_; }

  struct Transfer;

private:
  void run();
  void start(std::unique_ptr<Transfer> transfer);
  void finish(Transfer* transfer, Outcome outcome);

  Configuration configuration_;
  void* multi_ = nullptr; // CURLM*
  std::mutex mutex_;
  std::deque<std::unique_ptr<Transfer>> incoming_;
  bool stopping_ = false;
  std::unordered_set<Transfer*> active_; // session thread only
  std::thread thread_;
};

} // namespace orv
