/*
 * Runs HTTP transfers on one thread that drives a curl multi handle. send() only queues a transfer
 * under the mutex and wakes that thread, which starts it, lets curl move the data and hands the
 * outcome to the completion. The mutex guards the queue and the stop flag; the active set and the
 * easy handles are used by the transfer thread alone and need no lock. Completions and body sinks
 * run on that thread, so a slow one holds up the other transfers; only a send() refused during
 * closing completes on its caller's thread.
 */
#include "platform/http/HttpSession.h"

#include "platform/http/HttpAddress.h"

#include <curl/curl.h>

#include <chrono>
#include <strings.h>
#include <vector>

namespace orv {

namespace {

// How long the transfer thread sleeps with nothing to do; send() wakes it sooner.
constexpr int idleWaitMs = 24 * 60 * 60 * 1000;
using SteadyClock = std::chrono::steady_clock;

// The local static is initialised once even when several threads build sessions together, so
// curl's global setup is complete before any multi handle is made.
void initCurlOnce() {
  static const bool done = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)done;
}

// Sorts curl's failures into the session's own codes. Aborts by the progress callback and stops by
// the sink do not come here: run() handles them first.
TransportError::Code codeFor(CURLcode code) {
  using C = TransportError::Code;
  switch (code) {
  case CURLE_COULDNT_RESOLVE_HOST:
  case CURLE_COULDNT_RESOLVE_PROXY:
    return C::cannotFindHost;
  case CURLE_COULDNT_CONNECT:
    return C::cannotConnectToHost;
  // These are curl's own time limits, such as the one on the whole transfer; the idle limit
  // travels through abortReason instead.
  case CURLE_OPERATION_TIMEDOUT:
    return C::timedOut;
  case CURLE_SEND_ERROR:
  case CURLE_RECV_ERROR:
  case CURLE_GOT_NOTHING:
  case CURLE_PARTIAL_FILE:
  case CURLE_HTTP2:
  case CURLE_HTTP2_STREAM:
    return C::networkConnectionLost;
  case CURLE_SSL_CONNECT_ERROR:
  case CURLE_PEER_FAILED_VERIFICATION:
  case CURLE_SSL_CERTPROBLEM:
  case CURLE_SSL_CIPHER:
  case CURLE_SSL_CACERT_BADFILE:
  case CURLE_SSL_ISSUER_ERROR:
  case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
  case CURLE_SSL_INVALIDCERTSTATUS:
  case CURLE_SSL_CRL_BADFILE:
    return C::secureConnectionFailed;
  case CURLE_URL_MALFORMAT:
  case CURLE_UNSUPPORTED_PROTOCOL:
    return C::unsupportedURL;
  default:
    return C::other;
  }
}
} // namespace

// Holds what one request needs while curl works on it. The easy handle keeps raw pointers to this
// object, its error buffer, its header list and the request's body, so the object must stay at one
// address and outlive the handle.
struct HttpSession::Transfer {
  HttpRequest request;
  Cancellable cancel;
  Completion done;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string responseBody;
  SteadyClock::time_point lastActivity;
  double idleLimit = 60;
  curl_off_t lastDown = 0, lastUp = 0;
  // Set by onProgress just before it aborts, and read by run() when curl reports the abort.
  TransportError::Code abortReason = TransportError::Code::cancelled;
  bool sinkStopped = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    // The handle goes before the header list, which it still refers to.
    if (easy)
      curl_easy_cleanup(easy);
    if (headerList)
      curl_slist_free_all(headerList);
  }

  void touch() { lastActivity = SteadyClock::now(); }

  static size_t onBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    t->touch();
    if (!t->request.bodySink) {
      t->responseBody.append(data, size * count);
      return size * count;
    }
    HttpResponseHead head;
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    head.status = int(status);
    // curl gives -1 for an unknown length, which leaves contentLength empty.
    curl_off_t length = -1;
    if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
        length >= 0)
      head.contentLength = uint64_t(length);
    if (t->request.bodySink(head, std::string_view(data, size * count)))
      return size * count;
    // Lets run() tell a stop by the sink from any other write error and report it as cancelled.
    t->sinkStopped = true;
    return 0; // curl ends the transfer with a write error
  }
  static size_t onHeader(char*, size_t size, size_t count, void* self) {
    static_cast<Transfer*>(self)->touch();
    return size * count;
  }
  // Called by curl all through the transfer: the one place where a transfer is stopped early,
  // for the caller's cancellation or for the idle limit.
  static int onProgress(void* self, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
    auto* t = static_cast<Transfer*>(self);
    // curl also calls this when nothing has moved, so only a changed count restarts the idle
    // clock. Uploaded bytes are noticed here alone.
    if (down != t->lastDown || up != t->lastUp) {
      t->lastDown = down;
      t->lastUp = up;
      t->touch();
    }
    if (t->cancel.isCancelled()) {
      t->abortReason = TransportError::Code::cancelled;
      return 1;
    }
    auto idle = std::chrono::duration<double>(SteadyClock::now() - t->lastActivity).count();
    if (idle >= t->idleLimit) {
      t->abortReason = TransportError::Code::timedOut;
      return 1;
    }
    return 0;
  }
};

HttpSession::HttpSession() : HttpSession(Configuration{}) {}

HttpSession::HttpSession(Configuration configuration) : configuration_(std::move(configuration)) {
  initCurlOnce();
  multi_ = curl_multi_init();
  // Started last, because run() uses the multi handle at once.
  thread_ = std::thread([this] { run(); });
}

HttpSession::~HttpSession() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // A wakeup sent while the thread is not polling makes its next poll return at once, so the stop
  // flag is noticed either way.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  // Before it ends, run() finishes all active transfers, so no easy handle is left in the multi
  // handle when it is cleaned up.
  thread_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpSession::send(HttpRequest request, Cancellable cancel, Completion done) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->cancel = std::move(cancel);
  transfer->done = std::move(done);
  {
    std::lock_guard lock(mutex_);
    // run() takes the queue and reads the flag under this same lock, so a transfer is either
    // queued in time for the last pass or refused here, and its completion is not lost.
    if (!stopping_) {
      incoming_.push_back(std::move(transfer));
      transfer = nullptr;
    }
  }
  // Still held only when refused. The completion runs outside the lock, so it may call send()
  // itself.
  if (transfer) {
    transfer->done(TransportError{TransportError::Code::cancelled, "session closed"});
    return;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpSession::start(std::unique_ptr<Transfer> transfer) {
  Transfer* t = transfer.get();
  const HttpRequest& r = t->request;
  // Plain http only to this machine; everything else must be https.
  if (!HttpAddress::isPermitted(r.url)) {
    t->done(
        TransportError{TransportError::Code::unsupportedURL, "only https, or http to loopback"});
    return;
  }
  CURL* easy = curl_easy_init();
  t->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps curl from using signals for its timeouts, which do not suit a process with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, t);
  // Progress calls are off by default; without this line neither cancellation nor the idle limit
  // would take effect.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, t);
  // Seconds become milliseconds, 1.5 giving 1500; curl takes 0 as no limit.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(configuration_.transferTimeout * 1000));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!configuration_.caFile.empty())
    curl_easy_setopt(easy, CURLOPT_CAINFO, configuration_.caFile.c_str());
  if (r.followRedirects) {
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // isPermitted() saw only the first address, so redirect targets need this limit of their own.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  }

  if (r.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
  } else if (r.method != "GET") {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
  }
  if (r.body) {
    // The explicit size lets a body containing zero bytes go out whole. curl does not copy the
    // data, so the request must live as long as the transfer.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body->size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body->data());
  } else if (r.method == "POST" || r.method == "PUT") {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(0));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "");
  }

  // curl adds headers of its own (a form content type for POST, "Expect"); an empty value
  // removes them, so the request carries only what it was built with.
  bool hasContentType = false;
  for (const auto& [name, value] : r.headers) {
    std::string line = name + ": " + value;
    t->headerList = curl_slist_append(t->headerList, line.c_str());
    hasContentType = hasContentType || ::strcasecmp(name.c_str(), "Content-Type") == 0;
  }
  if (!hasContentType)
    t->headerList = curl_slist_append(t->headerList, "Content-Type:");
  t->headerList = curl_slist_append(t->headerList, "Expect:");
  if (!r.header("Accept"))
    t->headerList = curl_slist_append(t->headerList, "Accept:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headerList);

  // A timeout of zero or less falls back to the session's idle limit.
  t->idleLimit = r.timeout > 0 ? r.timeout : configuration_.idleTimeout;
  // Starts the idle clock now, so time spent in the queue does not count; left unset, it would
  // measure from the steady clock's epoch.
  t->touch();
  curl_easy_setopt(easy, CURLOPT_PRIVATE, t);
  curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
  active_.insert(transfer.release()); // owned here until finish()
}

// The easy handle must leave the multi handle before it is cleaned up, which happens when `owned`
// goes out of scope, after the completion has returned.
void HttpSession::finish(Transfer* t, Outcome outcome) {
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
  active_.erase(t);
  std::unique_ptr<Transfer> owned(t);
  owned->done(std::move(outcome));
}

void HttpSession::run() {
  auto* multi = static_cast<CURLM*>(multi_);
  for (;;) {
    std::deque<std::unique_ptr<Transfer>> arrived;
    bool stop;
    {
      std::lock_guard lock(mutex_);
      // Swapping keeps the lock short: start() may run a completion, which could call send() and
      // need the mutex.
      arrived.swap(incoming_);
      stop = stopping_;
    }
    // Done even when stopping, so that transfers still queued become active and get their
    // completion from the closing loop below.
    for (auto& t : arrived)
      start(std::move(t));
    if (stop)
      break;

    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE)
        continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      // Copied out first, because finish() removes the handle and the message is not valid after
      // that.
      CURLcode result = msg->data.result;
      // Any HTTP status counts as success here: a 404 arrives as a response, not as a
      // TransportError.
      if (result == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        HttpResponse response;
        response.isHTTP = status > 0;
        response.status = int(status);
        response.body = std::move(t->responseBody);
        finish(t, std::move(response));
      } else if (result == CURLE_ABORTED_BY_CALLBACK) {
        finish(t, TransportError{t->abortReason, {}});
      } else if (result == CURLE_WRITE_ERROR && t->sinkStopped) {
        finish(t, TransportError{TransportError::Code::cancelled, "the receiver stopped"});
      } else {
        // curl does not fill the buffer for every failure, so its general text for the code stands
        // in.
        std::string detail = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(result);
        finish(t, TransportError{codeFor(result), detail});
      }
    }
    // While transfers run, wake at least every 100 ms so that progress callbacks see
    // cancellations and idle limits; with none, sleep until send() or the end wakes the loop.
    curl_multi_poll(multi, nullptr, 0, active_.empty() ? idleWaitMs : 100, nullptr);
  }

  // Shutting down: end whatever is still in flight.
  while (!active_.empty())
    finish(*active_.begin(), TransportError{TransportError::Code::cancelled, "session closed"});
}

} // namespace orv
