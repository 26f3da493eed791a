#include "server/ConnectionGate.h"

#include "base/Log.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orv {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr uint64_t listenerTag = 0;
constexpr uint64_t wakeTag = 1;
constexpr auto tick = std::chrono::milliseconds(50);         // how often deadlines are checked
constexpr auto acceptPause = std::chrono::milliseconds(100); // after running out of descriptors

std::string addressText(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
    if (IN6_IS_ADDR_V4MAPPED(&v6))
      inet_ntop(AF_INET, &v6.s6_addr[12], text, sizeof text);
    else
      inet_ntop(AF_INET6, &v6, text, sizeof text);
  }
  return text;
}

// Where the head ends (just past its blank line), or npos while it is incomplete.
size_t headEnd(const std::string& bytes) {
  size_t crlf = bytes.find("\n\r\n"), lf = bytes.find("\n\n");
  size_t a = crlf == std::string::npos ? std::string::npos : crlf + 3;
  size_t b = lf == std::string::npos ? std::string::npos : lf + 2;
  return std::min(a, b);
}

std::string statusLine(int status) {
  switch (status) {
  case 408:
    return "408 Request Timeout";
  case 414:
    return "414 URI Too Long";
  case 431:
    return "431 Request Header Fields Too Large";
  default:
    return "503 Service Unavailable";
  }
}

// Best effort: the socket takes what it can at once, the rest is dropped with the connection.
void sendNow(int fd, ssl_st* tls, const std::string& bytes) {
  if (tls) {
    ERR_clear_error();
    SSL_write(tls, bytes.data(), int(bytes.size()));
  } else {
    [[maybe_unused]] ssize_t n =
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }
}

std::string errorReply(int status, const char* message) {
  std::string body = std::string(R"({"error":")") + message + "\"}";
  return "HTTP/1.1 " + statusLine(status) +
         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

ConnectionGate::ConnectionGate(HttpLimits limits, size_t workers, ssl_ctx_st* tls, Serve serve)
    : limits_(limits), workers_(std::max<size_t>(1, workers)), tls_(tls), serve_(std::move(serve)) {
  limits_.maxWorkersPerAddress =
      std::clamp<size_t>(limits_.maxWorkersPerAddress, 1, std::max<size_t>(1, workers_ / 2));
  limits_.maxConnectionsPerAddress =
      std::clamp<size_t>(limits_.maxConnectionsPerAddress, 1, limits_.maxConnections);
}

ConnectionGate::~ConnectionGate() {
  stop();
  for (auto& t : threads_)
    if (t.joinable())
      t.join();
  for (auto& [id, c] : connections_) {
    if (c->tls)
      SSL_free(c->tls);
    ::close(c->fd);
  }
  for (int fd : {listener_, epoll_, wake_})
    if (fd >= 0)
      ::close(fd);
}

int ConnectionGate::bind(const std::string& address, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
    return -1;
  int fd = -1;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0)
      continue;
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(found);
  if (fd < 0)
    return -1;
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  int boundPort = bound.ss_family == AF_INET6
                      ? ntohs(reinterpret_cast<sockaddr_in6&>(bound).sin6_port)
                      : ntohs(reinterpret_cast<sockaddr_in&>(bound).sin_port);
  listener_ = fd;
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event listen{EPOLLIN, {.u64 = listenerTag}}, wake{EPOLLIN, {.u64 = wakeTag}};
  if (epoll_ < 0 || wake_ < 0 || ::epoll_ctl(epoll_, EPOLL_CTL_ADD, listener_, &listen) != 0 ||
      ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &wake) != 0)
    return -1;
  return boundPort;
}

bool ConnectionGate::run() {
  if (listener_ < 0)
    return false;
  for (size_t i = 0; i < workers_; ++i)
    threads_.emplace_back([this] { workerLoop(); });
  std::vector<epoll_event> events(256);
  while (!stopping_) {
    int n = ::epoll_wait(epoll_, events.data(), int(events.size()), int(tick.count()));
    if (n < 0 && errno != EINTR)
      break;
    std::unique_lock lock(mutex_);
    for (int i = 0; i < n; ++i) {
      uint64_t tag = events[size_t(i)].data.u64;
      if (tag == listenerTag) {
        acceptAll();
      } else if (tag == wakeTag) {
        uint64_t count;
        [[maybe_unused]] ssize_t r = ::read(wake_, &count, sizeof count);
      } else if (auto it = connections_.find(tag);
                 it != connections_.end() && it->second->state == GateConnection::State::reading) {
        readFrom(*it->second);
      }
    }
    takeBackReturned();
    expireHeads();
    if (acceptPaused_ && SteadyClock::now() >= acceptResumes_) {
      acceptPaused_ = false;
      epoll_event listen{EPOLLIN, {.u64 = listenerTag}};
      ::epoll_ctl(epoll_, EPOLL_CTL_MOD, listener_, &listen);
    }
  }
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    std::vector<uint64_t> idle;
    for (auto& [id, c] : connections_) {
      if (c->state != GateConnection::State::serving)
        idle.push_back(id);
      else // a worker waiting for a slow body reads its end now; replies still go out
        ::shutdown(c->fd, SHUT_RD);
    }
    for (auto id : idle)
      dropLocked(id);
  }
  readyChanged_.notify_all();
  for (auto& t : threads_)
    t.join();
  threads_.clear();
  return true;
}

void ConnectionGate::stop() {
  stopping_ = true;
  if (wake_ >= 0) {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t r = ::write(wake_, &one, sizeof one);
  }
  readyChanged_.notify_all();
}

size_t ConnectionGate::openConnections() const {
  std::lock_guard lock(mutex_);
  return connections_.size();
}

void ConnectionGate::acceptAll() {
  for (;;) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    int fd = ::accept4(listener_, reinterpret_cast<sockaddr*>(&address), &length,
                       SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      admit(fd, addressText(address));
      continue;
    }
    if (errno == EINTR || errno == ECONNABORTED)
      continue;
    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
      // Callers stay queued until connections close and free descriptors.
      acceptPaused_ = true;
      acceptResumes_ = SteadyClock::now() + acceptPause;
      epoll_event none{0, {.u64 = listenerTag}};
      ::epoll_ctl(epoll_, EPOLL_CTL_MOD, listener_, &none);
    }
    return;
  }
}

void ConnectionGate::admit(int fd, std::string address) {
  if (!makeRoomFor(address)) {
    ++refused_;
    sendNow(fd, nullptr, errorReply(503, "Server is busy"));
    ::close(fd);
    return;
  }
  int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  auto c = std::make_unique<GateConnection>();
  c->id = ++nextId_ + wakeTag;
  c->fd = fd;
  c->address = std::move(address);
  c->since = SteadyClock::now();
  c->deadline = c->since + limits_.headDeadline;
  if (tls_) {
    c->tls = SSL_new(tls_);
    if (!c->tls) {
      ::close(fd);
      return;
    }
    SSL_set_fd(c->tls, fd);
    SSL_set_accept_state(c->tls);
    c->handshakeDone = false;
  }
  ++perAddress_[c->address];
  GateConnection& added = *c;
  connections_.emplace(c->id, std::move(c));
  epoll_event e{EPOLLIN | EPOLLRDHUP, {.u64 = added.id}};
  if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e) != 0)
    dropLocked(added.id);
}

bool ConnectionGate::makeRoomFor(const std::string& address) {
  auto oldestReading = [&](bool sameAddress) -> GateConnection* {
    GateConnection* oldest = nullptr;
    for (auto& [id, c] : connections_)
      if (c->state == GateConnection::State::reading && (!sameAddress || c->address == address) &&
          (!oldest || c->since < oldest->since))
        oldest = c.get();
    return oldest;
  };
  auto it = perAddress_.find(address);
  if (it != perAddress_.end() && it->second >= limits_.maxConnectionsPerAddress) {
    GateConnection* victim = oldestReading(true);
    if (!victim)
      return false;
    dropLocked(victim->id);
  }
  if (connections_.size() >= limits_.maxConnections) {
    GateConnection* victim = oldestReading(false);
    if (!victim)
      return false;
    dropLocked(victim->id);
  }
  return true;
}

void ConnectionGate::readFrom(GateConnection& c) {
  if (!c.handshakeDone) {
    ERR_clear_error();
    int r = SSL_do_handshake(c.tls);
    if (r != 1) {
      int error = SSL_get_error(c.tls, r);
      if (error == SSL_ERROR_WANT_READ)
        watch(c, EPOLLIN | EPOLLRDHUP);
      else if (error == SSL_ERROR_WANT_WRITE)
        watch(c, EPOLLOUT | EPOLLRDHUP);
      else
        dropLocked(c.id);
      return;
    }
    c.handshakeDone = true;
    watch(c, EPOLLIN | EPOLLRDHUP);
  }
  char chunk[4096];
  while (c.buffered.size() <= limits_.maxHeadBytes && headEnd(c.buffered) == std::string::npos) {
    size_t room = std::min(sizeof chunk, limits_.maxHeadBytes + 1 - c.buffered.size());
    ssize_t n;
    if (c.tls) {
      ERR_clear_error();
      n = SSL_read(c.tls, chunk, int(room));
      if (n <= 0) {
        int error = SSL_get_error(c.tls, int(n));
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
          break;
        return dropLocked(c.id);
      }
    } else {
      n = ::recv(c.fd, chunk, room, 0);
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        break;
      if (n <= 0)
        return dropLocked(c.id);
    }
    c.buffered.append(chunk, size_t(n));
  }
  judgeHead(c);
}

void ConnectionGate::judgeHead(GateConnection& c) {
  const std::string& b = c.buffered;
  size_t end = headEnd(b);
  size_t scanned = end == std::string::npos ? b.size() : end;
  size_t start = 0;
  for (bool first = true; start < scanned; first = false) {
    size_t lineFeed = b.find('\n', start);
    size_t lineEnd = lineFeed == std::string::npos ? scanned : std::min(lineFeed, scanned);
    if (lineEnd - start > limits_.maxLineBytes)
      return first ? refuse(c, 414, "Request line is too long")
                   : refuse(c, 431, "Request headers are too large");
    if (lineFeed == std::string::npos || lineFeed >= scanned)
      break;
    start = lineFeed + 1;
  }
  if (end == std::string::npos) {
    if (b.size() > limits_.maxHeadBytes)
      refuse(c, 431, "Request headers are too large");
    return;
  }
  if (end > limits_.maxHeadBytes)
    return refuse(c, 431, "Request headers are too large");
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
  c.state = GateConnection::State::ready;
  ready_.push_back(&c);
  readyChanged_.notify_all();
}

void ConnectionGate::expireHeads() {
  auto now = SteadyClock::now();
  std::vector<GateConnection*> late;
  for (auto& [id, c] : connections_)
    if (c->state == GateConnection::State::reading && c->deadline <= now)
      late.push_back(c.get());
  for (GateConnection* c : late) {
    if (c->buffered.empty() || !c->handshakeDone)
      dropLocked(c->id); // an idle connection simply ends
    else
      refuse(*c, 408, "Request timed out");
  }
}

void ConnectionGate::takeBackReturned() {
  auto returned = std::exchange(returned_, {});
  for (uint64_t id : returned) {
    auto it = connections_.find(id);
    if (it == connections_.end())
      continue;
    GateConnection& c = *it->second;
    epoll_event e{EPOLLIN | EPOLLRDHUP, {.u64 = c.id}};
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, c.fd, &e) != 0) {
      dropLocked(id);
      continue;
    }
    readFrom(c); // the next request may be in already
  }
}

void ConnectionGate::watch(GateConnection& c, uint32_t events) {
  epoll_event e{events, {.u64 = c.id}};
  if (::epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &e) != 0)
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, c.fd, &e);
}

void ConnectionGate::refuse(GateConnection& c, int status, const char* message) {
  if (c.handshakeDone)
    sendNow(c.fd, c.tls, errorReply(status, message));
  dropLocked(c.id);
}

void ConnectionGate::dropLocked(uint64_t id) {
  auto it = connections_.find(id);
  if (it == connections_.end())
    return;
  GateConnection& c = *it->second;
  if (c.state != GateConnection::State::serving)
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
  if (c.state == GateConnection::State::ready)
    std::erase(ready_, &c);
  if (c.tls) {
    SSL_shutdown(c.tls);
    SSL_free(c.tls);
  }
  ::close(c.fd);
  if (auto count = perAddress_.find(c.address); count != perAddress_.end() && --count->second == 0)
    perAddress_.erase(count);
  connections_.erase(it);
}

GateConnection* ConnectionGate::nextReady() {
  for (auto it = ready_.begin(); it != ready_.end(); ++it) {
    auto busy = busyPerAddress_.find((*it)->address);
    if (busy == busyPerAddress_.end() || busy->second < limits_.maxWorkersPerAddress) {
      GateConnection* c = *it;
      ready_.erase(it);
      return c;
    }
  }
  return nullptr;
}

void ConnectionGate::workerLoop() {
  for (;;) {
    GateConnection* c = nullptr;
    {
      std::unique_lock lock(mutex_);
      readyChanged_.wait(lock, [&] { return stopping_ || (c = nextReady()) != nullptr; });
      if (!c)
        return;
      c->state = GateConnection::State::serving;
      ++busyPerAddress_[c->address];
    }
    bool keepOpen = false;
    {
      GatedStream stream(*c, limits_);
      ++c->requests;
      bool last = stopping_ || c->requests >= limits_.maxRequestsPerConnection;
      keepOpen = serve_(stream, last) && !last;
    }
    finished(*c, keepOpen);
  }
}

void ConnectionGate::finished(GateConnection& c, bool keepOpen) {
  {
    std::lock_guard lock(mutex_);
    if (auto busy = busyPerAddress_.find(c.address);
        busy != busyPerAddress_.end() && --busy->second == 0)
      busyPerAddress_.erase(busy);
    if (keepOpen && !stopping_) {
      c.state = GateConnection::State::reading;
      c.since = SteadyClock::now();
      c.deadline = c.since + limits_.headDeadline;
      returned_.push_back(c.id);
      uint64_t one = 1;
      [[maybe_unused]] ssize_t r = ::write(wake_, &one, sizeof one);
    } else {
      c.state = GateConnection::State::reading; // no longer a worker's
      dropLocked(c.id);
    }
  }
  readyChanged_.notify_all();
}

} // namespace orv
