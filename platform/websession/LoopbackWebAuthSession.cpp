/*
 * Catches the redirect that ends a web login on a small HTTP listener at 127.0.0.1.
 * prepareRedirect() must come first: it binds the socket and returns the URI with the real port,
 * and start() then runs the listening thread and opens the browser. Redirect, time limit,
 * cancellation and failure all end in Listener::finish(), where the first caller wins and the
 * completion is posted to the executor. The session and the thread own the Listener together,
 * while the timer and the browser callback hold it weakly.
 */
#include "platform/websession/LoopbackWebAuthSession.h"

#include "base/MainExecutor.h"
#include "base/URLComponents.h"
#include "platform/workspace/Workspace.h"

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace orv {
namespace {

// A browser opens a few connections at once, some of which never send anything.
constexpr size_t maxConnections = 16;
// Checked after each read, so a head can pass it by at most one 4096-byte buffer before its
// connection is closed.
constexpr size_t maxRequestHead = 16 * 1024;

// The casts matter: std::tolower is undefined for negative values, which a plain char can hold.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The -1 makes a second call harmless: run() closes the listening socket and the destructor goes
// over it again.
void closeFd(int& fd) {
  if (fd >= 0)
    ::close(fd);
  fd = -1;
}

// Loops because send() may take only part of the text. MSG_NOSIGNAL turns a connection closed by
// the browser into an error instead of a SIGPIPE that would end the process; on an error the rest
// is dropped.
void sendAll(int fd, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return;
    sent += static_cast<size_t>(n);
  }
}

std::string reply(const std::string& status, const std::string& type, const std::string& body) {
  return "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
         "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nCache-Control: no-store\r\nReferrer-Policy: no-referrer\r\nConnection: "
         "close\r\n\r\n" +
         body;
}

// The request target of "GET <path>[?query] HTTP/1.x"; nothing for any other request.
std::optional<std::string> callbackTarget(const std::string& head, const std::string& path) {
  std::string line = head.substr(0, head.find("\r\n"));
  // For "GET /cb?code=1 HTTP/1.1" the target is what lies between the first and last space,
  // "/cb?code=1". A line with a single space has both at the same place and is refused.
  size_t firstSpace = line.find(' ');
  size_t lastSpace = line.rfind(' ');
  if (firstSpace == std::string::npos || lastSpace <= firstSpace)
    return std::nullopt;
  std::string method = line.substr(0, firstSpace);
  std::string target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  if (method != "GET" || target.empty() || target.front() != '/')
    return std::nullopt;
  // Only the part before the query is compared: "/cb?code=1" matches the path "/cb", "/cbx" does
  // not.
  if (target.substr(0, target.find_first_of("?#")) != path)
    return std::nullopt;
  return target;
}

} // namespace

// What the listening thread, the posted tasks and the session share. `done` runs at most once.
struct LoopbackWebAuthSession::Listener {
  explicit Listener(Executor& executor) : executor(executor) {}
  ~Listener() {
    closeFd(socket);
    closeFd(wake[0]);
    closeFd(wake[1]);
  }

  // May be called from any thread and more than once; later calls return at `ended`. The
  // completion is moved out under the lock but posted after it is released.
  void finish(std::optional<std::string> url, std::optional<WebAuthSessionError> error) {
    Completion completion;
    {
      std::lock_guard lock(mutex);
      if (ended)
        return;
      ended = true;
      completion = std::move(done);
      limit.cancel();
    }
    char byte = 1;
    // Wakes the poll() in run(). The byte is never read, so the pipe stays readable and the
    // wake-up also works when it comes before the thread starts to poll.
    [[maybe_unused]] auto n = ::write(wake[1], &byte, 1);
    // Empty when start() has taken the completion back or was never reached.
    if (completion)
      executor.post([completion = std::move(completion), url = std::move(url), error] {
        completion(url, error);
      });
  }

  bool hasEnded() {
    std::lock_guard lock(mutex);
    return ended;
  }

  void run();
  // True when the connection gave the redirect (the session has then ended).
  bool answer(int fd, const std::string& head);

  Executor& executor;
  int socket = -1;
  // The read end is polled by run(), the write end is used by finish().
  int wake[2] = {-1, -1};
  std::string path;
  int port = 0;
  // Guards `done`, `ended` and `limit`. `path` and `port` need no lock, being set before the
  // thread starts and not changed afterwards.
  std::mutex mutex;
  Completion done;
  bool ended = false;
  Cancellable limit;
};

void LoopbackWebAuthSession::Listener::run() {
  struct Connection {
    int fd;
    std::string head;
  };
  std::vector<Connection> connections;
  bool finished = false;
  while (!finished) {
    // Rebuilt each round in a fixed order: the wake pipe, the listening socket, then
    // connections[i] at index i + 2.
    std::vector<pollfd> fds{{wake[0], POLLIN, 0}, {socket, POLLIN, 0}};
    for (const auto& c : connections)
      fds.push_back({c.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR)
        continue;
      finish(std::nullopt, WebAuthSessionError(WebAuthSessionError::Code::callbackListenerFailed));
      break;
    }
    if (fds[0].revents != 0 || hasEnded())
      break;
    if (fds[1].revents & (POLLERR | POLLHUP | POLLNVAL)) {
      finish(std::nullopt, WebAuthSessionError(WebAuthSessionError::Code::callbackListenerFailed));
      break;
    }
    std::vector<Connection> kept;
    for (size_t i = 0; i < connections.size(); ++i) {
      auto& c = connections[i];
      // Once the redirect has come, the remaining connections are only carried over so that the
      // loop at the end closes them.
      if (finished || fds[i + 2].revents == 0) {
        kept.push_back(std::move(c));
        continue;
      }
      char buffer[4096];
      ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
      if (n > 0)
        c.head.append(buffer, static_cast<size_t>(n));
      // A head may arrive in several pieces, so it is gathered per connection until the blank line
      // that ends it.
      bool complete = c.head.find("\r\n\r\n") != std::string::npos;
      if (complete)
        finished = answer(c.fd, c.head);
      if (n <= 0 || complete || c.head.size() > maxRequestHead)
        ::close(c.fd);
      else
        kept.push_back(std::move(c));
    }
    connections = std::move(kept);
    // Accepting comes after the reads: adding or dropping a connection earlier would shift the
    // indexes that match `fds`.
    if (!finished && (fds[1].revents & POLLIN)) {
      int fd = ::accept4(socket, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        // One thread serves all connections, so a browser that does not read may block a send for
        // two seconds at most.
        timeval sendLimit{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
        // Connections keep their order of arrival, so the front one is the oldest: a 17th pushes
        // out the first.
        if (connections.size() >= maxConnections) {
          ::close(connections.front().fd);
          connections.erase(connections.begin());
        }
        connections.push_back({fd, {}});
      }
    }
  }
  for (auto& c : connections)
    ::close(c.fd);
  // Later connections are refused rather than left waiting.
  closeFd(socket);
}

bool LoopbackWebAuthSession::Listener::answer(int fd, const std::string& head) {
  auto target = callbackTarget(head, path);
  // Other requests a browser makes by itself, such as one for an icon, get a 404 and the listener
  // goes on waiting.
  if (!target || hasEnded()) {
    sendAll(fd, reply("404 Not Found", "text/plain; charset=utf-8", "Not found\n"));
    return false;
  }
  sendAll(fd, reply("200 OK", "text/html; charset=utf-8", closeTabPage()));
  finish("http://127.0.0.1:" + std::to_string(port) + *target, std::nullopt);
  return true;
}

LoopbackWebAuthSession::LoopbackWebAuthSession(Workspace& workspace, Executor& executor,
                                               Duration timeLimit)
    : workspace_(workspace), executor_(executor), timeLimit_(timeLimit) {}

LoopbackWebAuthSession::~LoopbackWebAuthSession() {
  // Needed before the join: the thread polls without a timeout and would otherwise not return.
  cancel();
  if (thread_.joinable())
    thread_.join();
}

WebAuthSession::Factory LoopbackWebAuthSession::factory(Workspace& workspace, Executor& executor,
                                                        Duration timeLimit) {
  // Both are captured by reference, so they must outlive the factory and the sessions it makes.
  return [&workspace, &executor, timeLimit]() -> std::unique_ptr<WebAuthSession> {
    return std::make_unique<LoopbackWebAuthSession>(workspace, executor, timeLimit);
  };
}

WebAuthSession::Factory LoopbackWebAuthSession::standardFactory() {
  return []() -> std::unique_ptr<WebAuthSession> {
    return std::make_unique<LoopbackWebAuthSession>(Workspace::shared(), MainExecutor::shared());
  };
}

std::optional<std::string> LoopbackWebAuthSession::prepareRedirect(const std::string& redirectURI) {
  auto uri = URLComponents::parse(redirectURI);
  if (listener_ || !uri || !equalsIgnoringCase(uri->scheme, "http") || uri->host != "127.0.0.1" ||
      uri->userInfo || uri->path.empty() || uri->path.front() != '/' || uri->queryItems ||
      uri->fragment)
    return std::nullopt;
  // Stays local until everything has worked: on an early return its destructor closes the
  // descriptors, and listener_ remains empty so the call can be repeated.
  auto listener = std::make_shared<Listener>(executor_);
  listener->socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener->socket < 0 || ::pipe2(listener->wake, O_CLOEXEC) != 0)
    return std::nullopt;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which getsockname() then reads back into `address`.
  address.sin_port = htons(static_cast<uint16_t>(uri->port.value_or(0)));
  socklen_t length = sizeof address;
  if (::bind(listener->socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener->socket, 16) != 0 ||
      ::getsockname(listener->socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return std::nullopt;
  listener->port = ntohs(address.sin_port);
  listener->path = uri->path;
  listener_ = std::move(listener);
  uri->port = listener_->port;
  return uri->string();
}

bool LoopbackWebAuthSession::start(const std::string& url, const std::string& callbackScheme,
                                   Completion done) {
  if (!listener_ || started_)
    return false;
  started_ = true;
  // Weak, so that a pending timer or browser callback does not keep the listener alive.
  std::weak_ptr<Listener> weak = listener_;
  {
    std::lock_guard lock(listener_->mutex);
    // True when cancel() came between prepareRedirect() and this call; started_ stays set, so the
    // session cannot be started again.
    if (listener_->ended)
      return false;
    listener_->done = std::move(done);
    // Set under the lock, so a finish() on another thread finds both the completion and the timer
    // in place.
    listener_->limit = executor_.postAfter(timeLimit_, [weak] {
      if (auto listener = weak.lock())
        listener->finish(std::nullopt,
                         WebAuthSessionError(WebAuthSessionError::Code::canceledLogin));
    });
  }
  thread_ = std::thread([listener = listener_] { listener->run(); });
  // A handler that starts but opens no browser ends the session at once, not at the limit.
  if (workspace_.openURLReportingFailure(url, [weak] {
        if (auto listener = weak.lock())
          listener->finish(std::nullopt,
                           WebAuthSessionError(WebAuthSessionError::Code::failedToStart));
      }))
    return true;
  {
    std::lock_guard lock(listener_->mutex);
    listener_->done = nullptr; // a session that did not start reports nothing
  }
  // With the completion gone this only stops the timer and wakes the thread, so that the join
  // below returns.
  listener_->finish(std::nullopt, std::nullopt);
  thread_.join();
  return false;
}

void LoopbackWebAuthSession::cancel() {
  if (listener_)
    listener_->finish(std::nullopt, WebAuthSessionError(WebAuthSessionError::Code::canceledLogin));
}

const std::string& LoopbackWebAuthSession::closeTabPage() {
  static const std::string page =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Orvindle</title></head>\n"
      "<body style=\"font-family: sans-serif; text-align: center; margin-top: 15%\">\n"
      "<h2>Orvindle</h2>\n<p>You can close this tab and return to Orvindle.</p>\n"
      "</body></html>\n";
  return page;
}

} // namespace orv
