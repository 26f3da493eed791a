/*
 * Runs the HTTP connections: one event thread does the polling, accepting and reading, while
 * worker threads do the TLS handshakes, the checks and the handlers. A connection moves through
 * its states on the event thread, travels to a worker as a Job and comes back as a Done, which the
 * wake descriptor announces. While it is at a worker, the event thread stops watching it and must
 * not drop it, as the job holds a bare pointer. `mutex_` guards the job and done queues and the
 * busy counts; the connection maps belong to the event thread. Buffers, connections and deadlines
 * are bounded throughout.
 */
#include "server/ConnectionGate.h"

#include "base/Log.h"
#include "base/MemoryHandBack.h"
#include "platform/network/LoopbackPeerOwner.h"
#include "server/ClientName.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <malloc.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <strings.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orv {
namespace {

using SteadyClock = std::chrono::steady_clock;
using State = GateConnection::State;

// Tags 0 and 1 are reserved for the listener and the wake descriptor. Connection ids start above
// them, so one 64-bit epoll value tells all sources apart.
constexpr uint64_t listenerTag = 0;
constexpr uint64_t wakeTag = 1;
constexpr auto tick = std::chrono::milliseconds(50);         // how often deadlines are checked
constexpr auto acceptPause = std::chrono::milliseconds(100); // after running out of descriptors
constexpr size_t acceptBatch = 32;       // new connections per turn, so heads in are read first
constexpr size_t readSlice = 16 * 1024;  // one read
// Equal to sixteen full reads. A fast sender then gives way to other connections, and epoll
// reports its remaining bytes again on the next turn.
constexpr size_t turnBytes = 256 * 1024; // one connection's reading per turn
// After the last reply, what the client still sends is read and dropped for a while, so the
// reply is not lost to a reset.
constexpr auto closeLinger = std::chrono::seconds(2);
// Bounds the lingering by volume as well as by time, so that a client which keeps sending cannot
// occupy a closing connection for long.
constexpr size_t closeDiscardBytes = 1024 * 1024;
// Connections refused at the door that linger at once; past it the oldest is closed.
constexpr size_t maxRefusedLingering = 256;
// Descriptors kept for the server's own files and outgoing connections (the database and its
// journal, logs, the listener, a language model's connections).
constexpr size_t reservedDescriptors = 64;

// How many descriptors this process may hold.
size_t descriptorLimit() {
  rlimit limit{};
  // No limit, or a failed query, counts as a very large number, which leaves the configured limits
  // in charge.
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return SIZE_MAX / 2;
  return size_t(limit.rlim_cur);
}
constexpr size_t largeBufferBytes = 1024 * 1024;
// Once no request has been answered for this long, what the allocator holds free goes back.
constexpr auto idleTrim = std::chrono::seconds(1);
// ... and under steady load, at most this often.
constexpr auto busyTrim = std::chrono::seconds(2);
constexpr int allocatorHeaps = 2;
// Loopback connections whose user is not found are said in the log at most this often.
constexpr auto unknownLocalUserLines = std::chrono::minutes(1);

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

const char* reasonPhrase(int status) {
  switch (status) {
  case 100:
    return "Continue";
  case 200:
    return "OK";
  case 201:
    return "Created";
  case 204:
    return "No Content";
  case 400:
    return "Bad Request";
  case 401:
    return "Unauthorized";
  case 403:
    return "Forbidden";
  case 404:
    return "Not Found";
  case 405:
    return "Method Not Allowed";
  case 408:
    return "Request Timeout";
  case 409:
    return "Conflict";
  case 413:
    return "Content Too Large";
  case 414:
    return "URI Too Long";
  case 415:
    return "Unsupported Media Type";
  case 422:
    return "Unprocessable Content";
  case 429:
    return "Too Many Requests";
  case 431:
    return "Request Header Fields Too Large";
  case 500:
    return "Internal Server Error";
  case 502:
    return "Bad Gateway";
  case 503:
    return "Service Unavailable";
  case 507:
    return "Insufficient Storage";
  default:
    // Unlisted codes get a phrase by class: 302 gives "OK", 418 gives "Request Failed" and 504
    // gives "Server Error".
    return status < 400 ? "OK" : status < 500 ? "Request Failed" : "Server Error";
  }
}

// `bodyBytes` is the size of the full body even for a HEAD reply, where the body itself is not
// sent. Without a `reply` the body is taken to be JSON.
std::string replyHead(int status, size_t bodyBytes, bool close, const ApiReply* reply = nullptr) {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) + "\r\n";
  if (bodyBytes > 0)
    head +=
        std::string("Content-Type: ") + (reply ? reply->contentType : "application/json") + "\r\n";
  if (reply)
    for (const auto& [name, value] : reply->headers)
      head += name + ": " + value + "\r\n";
  head += "Content-Length: " + std::to_string(bodyBytes) + "\r\n";
  if (close)
    head += "Connection: close\r\n";
  return head + "\r\n";
}

bool methodHasNoBody(const std::string& method) {
  return method == "GET" || method == "HEAD";
}

} // namespace

ConnectionGate::ConnectionGate(HttpLimits limits, size_t maxBodyBytes, size_t workers,
                               ssl_ctx_st* tls, Admit admit, Run run)
    : limits_(limits), maxBodyBytes_(maxBodyBytes), workers_(std::max<size_t>(1, workers)),
      tls_(tls), admit_(std::move(admit)), run_(std::move(run)) {
  // One address may hold at most half of the workers, but at least one: 8 workers allow up to 4,
  // and a single worker allows 1.
  limits_.maxWorkersPerAddress =
      std::clamp<size_t>(limits_.maxWorkersPerAddress, 1, std::max<size_t>(1, workers_ / 2));
  // Connections, and those refused at the door, fit in the descriptors the process may hold,
  // so it never runs out of them with everyone waiting: a newcomer displaces someone instead.
  size_t descriptors = descriptorLimit();
  // With 1024 descriptors, 960 are usable: at most 840 go to connections (960 - 120) and 120 to
  // refused or waiting ones, which together make 960 again. With 100 descriptors the reserve would
  // take too much, so half are used: 44 and 6.
  size_t usable =
      descriptors > 2 * reservedDescriptors ? descriptors - reservedDescriptors : descriptors / 2;
  limits_.maxConnections = std::clamp<size_t>(limits_.maxConnections, 1, usable - usable / 8);
  maxRefused_ = std::clamp<size_t>(usable / 8, 1, maxRefusedLingering);
  limits_.maxConnectionsPerAddress =
      std::clamp<size_t>(limits_.maxConnectionsPerAddress, 1, limits_.maxConnections);
  // Large request and reply buffers get pages of their own that go back to the system when
  // they are freed, and the workers share a few heaps: each with an arena of its own would keep
  // what it once used, tens of megabytes after a burst of large replies. (The server's main
  // sets the same before any thread starts; a gate run in another process needs it too.)
  MemoryHandBack::setUpAllocator(allocatorHeaps);
}

ConnectionGate::~ConnectionGate() {
  stop();
  // Workers use connections through bare pointers, so they are joined before any connection is
  // dropped. After a completed run() these lists are already empty; the steps matter for a gate
  // that was bound or given connections without finishing a run.
  for (auto& t : threads_)
    if (t.joinable())
      t.join();
  for (auto& [id, c] : connections_)
    drop(*c);
  while (!refused_.empty())
    closeRefused(refused_.begin());
  for (auto& w : waiting_)
    ::close(w.fd);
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
  // Takes the first resolved address that can be both bound and listened on; a failed candidate is
  // closed before the next is tried.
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
  // The port is read back from the socket, so port 0 returns the one the system chose.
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

// Serves on the calling thread until stop(), or until polling fails. Each turn handles events,
// then finished jobs, then newcomers, then deadlines and memory. It returns false only when there
// is no listener.
bool ConnectionGate::run() {
  if (listener_ < 0)
    return false;
  for (size_t i = 0; i < workers_; ++i)
    threads_.emplace_back([this] { workerLoop(); });
  std::vector<epoll_event> events(512);
  auto lastExpiry = SteadyClock::now();
  while (!stopping_) {
    // The wait ends after one tick even when nothing happens, as deadlines, trimming and resuming
    // the listener have no descriptor to wake the loop.
    int n = ::epoll_wait(epoll_, events.data(), int(events.size()), int(tick.count()));
    if (n < 0 && errno != EINTR)
      break;
    bool acceptWanted = false;
    for (int i = 0; i < n; ++i) {
      uint64_t tag = events[size_t(i)].data.u64;
      if (tag == listenerTag) {
        acceptWanted = true;
      } else if (tag == wakeTag) {
        // Reading resets the eventfd counter; otherwise it would stay readable and the loop would
        // never sleep.
        uint64_t count;
        [[maybe_unused]] ssize_t r = ::read(wake_, &count, sizeof count);
      } else if (auto it = connections_.find(tag); it != connections_.end()) {
        service(*it->second);
      } else if (auto door = refused_.find(tag); door != refused_.end()) {
        drainRefused(door);
      }
    }
    takeDone();
    // Requests already in are read before newcomers are let in to displace anyone.
    if (acceptWanted)
      acceptSome();
    auto now = SteadyClock::now();
    if (now - lastExpiry >= tick) {
      lastExpiry = now;
      expire();
      expireRefused(now);
    }
    relieveMemory();
    // Dropped connections are only marked until here, because functions further up the call chain
    // may still hold references to them. Freeing them at the end of the turn keeps those
    // references valid.
    reap();
    // Trims after one second without a finished job, or under steady load once two seconds have
    // passed since the last trim. Nothing is trimmed unless a large buffer or reply was released
    // since then.
    if (trimWanted_ && (now - lastAnswer_ >= idleTrim || now - lastTrim_ >= busyTrim)) {
      trimWanted_ = false;
      lastTrim_ = now;
      ::malloc_trim(0);
    }
    if (acceptPaused_ && now >= acceptResumes_) {
      acceptPaused_ = false;
      epoll_event listen{EPOLLIN, {.u64 = listenerTag}};
      ::epoll_ctl(epoll_, EPOLL_CTL_MOD, listener_, &listen);
    }
  }
  // Also needed when the loop ended through a polling error: the workers leave only once this is
  // set. They are joined before the connections are dropped, since a job may still be using one.
  stopping_ = true;
  jobsChanged_.notify_all();
  for (auto& t : threads_)
    t.join();
  threads_.clear();
  for (auto& [id, c] : connections_)
    drop(*c);
  reap();
  while (!refused_.empty())
    closeRefused(refused_.begin());
  for (auto& w : waiting_)
    ::close(w.fd);
  waiting_.clear();
  return true;
}

void ConnectionGate::stop() {
  stopping_ = true;
  if (wake_ >= 0) {
    // Wakes the event thread at once, so it does not sleep out the rest of its tick.
    uint64_t one = 1;
    [[maybe_unused]] ssize_t r = ::write(wake_, &one, sizeof one);
  }
  jobsChanged_.notify_all();
}

void ConnectionGate::acceptSome() {
  // Newcomers beyond the batch stay in the kernel's queue, and the level-triggered listener
  // reports them again on the next turn.
  for (size_t i = 0; i < acceptBatch; ++i) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    int fd = ::accept4(listener_, reinterpret_cast<sockaddr*>(&address), &length,
                       SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      admitConnection(fd, addressText(address));
      continue;
    }
    if (errno == EINTR || errno == ECONNABORTED)
      continue;
    // Closing one connection frees a descriptor for the next attempt, which also counts towards
    // the batch.
    if ((errno == EMFILE || errno == ENFILE) && freeDescriptor())
      continue;
    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
      // Callers stay queued until connections close and free descriptors.
      acceptPaused_ = true;
      acceptResumes_ = SteadyClock::now() + acceptPause;
      // The listener stays readable while callers are queued, so its events are switched off for
      // the pause; otherwise each wait would return at once and the loop would spin.
      epoll_event none{0, {.u64 = listenerTag}};
      ::epoll_ctl(epoll_, EPOLL_CTL_MOD, listener_, &none);
    }
    return;
  }
}

void ConnectionGate::admitConnection(int fd, std::string address) {
  if (!makeRoomFor(address)) {
    // A client that read its reply and came straight back finds its old connection still at
    // the worker that sent the reply: it waits for the hand-back rather than being refused.
    auto held = perAddress_.find(address);
    // Which limit failed decides whose place can help: if the address has used up its share, only
    // one of its own connections will do; otherwise any connection that is being answered counts.
    bool full = held != perAddress_.end() && held->second >= limits_.maxConnectionsPerAddress;
    if (placeComingFree(full ? &address : nullptr) &&
        waiting_.size() + refused_.size() < maxRefused_) {
      waiting_.push_back({fd, std::move(address)});
      return;
    }
    return refuseAtDoor(fd);
  }
  int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  auto c = std::make_unique<GateConnection>(limits_, maxBodyBytes_);
  // Ids come from one rising counter shared with the refused connections and are not reused.
  // Adding `wakeTag` to a number of at least 1 gives 2 or more, clear of the two reserved tags.
  c->id = ++nextId_ + wakeTag;
  c->fd = fd;
  c->address = std::move(address);
  // Every client on this machine comes from a loopback address: its user tells them apart
  // where the server counts per client (mail, new accounts).
  if (ClientName::isLoopback(c->address) && !(c->localUser = LoopbackPeerOwner::of(fd)))
    unknownLocalUser(c->address);
  c->since = SteadyClock::now();
  c->headDeadline = c->since + limits_.headDeadline;
  c->requestDeadline = c->since + limits_.requestDeadline;
  if (tls_) {
    c->tls = SSL_new(tls_);
    // Nothing has been counted yet at this point, so closing the descriptor is all the clean-up
    // needed.
    if (!c->tls) {
      ::close(fd);
      return;
    }
    SSL_set_fd(c->tls, fd);
    SSL_set_accept_state(c->tls);
    c->state = State::handshake;
  }
  // These counts are taken back in drop(), which every counted connection must pass through
  // exactly once.
  ++perAddress_[c->address];
  ++live_;
  GateConnection& added = *c;
  connections_.emplace(c->id, std::move(c));
  service(added); // a client that wrote at once is read now
}

void ConnectionGate::admitWaiting() {
  std::vector<Waiting> waiting;
  // The list is swapped out first, because admitConnection may put a client back into `waiting_`,
  // which must not change while it is being walked.
  waiting.swap(waiting_);
  for (auto& w : waiting)
    admitConnection(w.fd, std::move(w.address));
}

// Looks for a connection whose worker has begun to send its reply. With an address only that
// address's connections count; null means any. The acquire load pairs with the release store in
// workerLoop.
bool ConnectionGate::placeComingFree(const std::string* address) const {
  for (const auto& [id, c] : connections_)
    if (!c->dead && (!address || c->address == *address) &&
        c->replying.load(std::memory_order_acquire))
      return true;
  return false;
}

// Limits the log to one line a minute and counts the rest. If six such connections come and the
// sixth arrives after the minute is over, the first is logged alone and the sixth with "and 4
// more".
void ConnectionGate::unknownLocalUser(const std::string& address) {
  const auto now = SteadyClock::now();
  if (lastUnknownLocalUserLine_ && now - *lastUnknownLocalUserLine_ < unknownLocalUserLines) {
    ++unsaidUnknownLocalUsers_;
    return;
  }
  std::string more =
      unsaidUnknownLocalUsers_ == 0
          ? ""
          : " (and " + std::to_string(unsaidUnknownLocalUsers_) + " more since the last such line)";
  Log::line("Server", "the user of a loopback connection from " + address +
                          " cannot be found: it counts as the one shared client \"" +
                          ClientName::unknownLocalUser + "\"" + more);
  unsaidUnknownLocalUsers_ = 0;
  lastUnknownLocalUserLine_ = now;
}

void ConnectionGate::refuseAtDoor(int fd) {
  // Built once and reused, so refusing a client under load costs almost nothing.
  static const std::string busy = [] {
    std::string body = R"({"error":"Server is busy"})";
    return replyHead(503, body.size(), true) + body;
  }();
  if (tls_) { // no session to say it in
    ::close(fd);
    return;
  }
  // One attempt without waiting: a client that cannot take these few bytes at once is not worth
  // blocking the event thread for. The sending side is then shut, and the socket lingers until the
  // client closes or a limit is reached.
  [[maybe_unused]] ssize_t n = ::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  ::shutdown(fd, SHUT_WR);
  // The map is ordered by id and ids rise with time, so its first entry is the oldest.
  if (!refused_.empty() && refused_.size() + waiting_.size() >= maxRefused_)
    closeRefused(refused_.begin());
  uint64_t id = ++nextId_ + wakeTag;
  epoll_event e{EPOLLIN | EPOLLRDHUP, {.u64 = id}};
  if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e) != 0) {
    ::close(fd);
    return;
  }
  auto it = refused_.emplace(id, Refused{fd, SteadyClock::now() + closeLinger, 0}).first;
  drainRefused(it); // what is in already
}

// Reads and drops what the client still sends. End of stream, an error or more than 1 MiB in total
// closes the connection and erases the entry, so the iterator must not be used after this call.
void ConnectionGate::drainRefused(std::map<uint64_t, Refused>::iterator it) {
  char scratch[readSlice];
  for (;;) {
    ssize_t n = ::recv(it->second.fd, scratch, sizeof scratch, 0);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
      return;
    it->second.discarded += n > 0 ? size_t(n) : 0;
    if (n <= 0 || it->second.discarded > closeDiscardBytes)
      return closeRefused(it);
  }
}

void ConnectionGate::closeRefused(std::map<uint64_t, Refused>::iterator it) {
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, it->second.fd, nullptr);
  ::close(it->second.fd);
  refused_.erase(it);
}

void ConnectionGate::expireRefused(SteadyClock::time_point now) {
  // Each entry gets the same linger and they are kept in order of arrival, so the first one that
  // is not yet due ends the search.
  while (!refused_.empty() && refused_.begin()->second.until <= now)
    closeRefused(refused_.begin());
}

// Chooses whom to close for a newcomer: first a connection that is already closing, then the one
// with the oldest `since`. One closing for a second is taken before one that has waited for a
// minute. Null when nobody can be displaced.
GateConnection* ConnectionGate::displaceable(const std::string* address) {
  GateConnection* victim = nullptr;
  auto rank = [](const GateConnection& c) { return c.state == State::closing ? 0 : 1; };
  for (auto& [id, c] : connections_) {
    if (c->dead || !(c->waiting() || c->state == State::closing) ||
        (address && c->address != *address))
      continue;
    if (!victim || rank(*c) < rank(*victim) ||
        (rank(*c) == rank(*victim) && c->since < victim->since))
      victim = c.get();
  }
  return victim;
}

// Checks the share of the address first and the total second. The drop for the address also lowers
// `live_`, so one displaced connection usually settles both: at 840 of 840 live, it leaves 839 and
// the second check passes. False means the newcomer has no place.
bool ConnectionGate::makeRoomFor(const std::string& address) {
  auto it = perAddress_.find(address);
  if (it != perAddress_.end() && it->second >= limits_.maxConnectionsPerAddress) {
    GateConnection* victim = displaceable(&address);
    if (!victim)
      return false;
    drop(*victim);
  }
  if (live_ >= limits_.maxConnections) {
    GateConnection* victim = displaceable(nullptr);
    if (!victim)
      return false;
    drop(*victim);
  }
  return true;
}

bool ConnectionGate::freeDescriptor() {
  // Refused connections have had their answer already, so they are given up before any connection
  // that still expects one.
  if (!refused_.empty()) {
    closeRefused(refused_.begin());
    return true;
  }
  GateConnection* victim = displaceable(nullptr);
  if (!victim)
    return false;
  Log::line("Server",
            "out of descriptors: closing the longest-waiting connection from " + victim->address);
  drop(*victim);
  return true;
}

// Does whatever the connection's state allows now and then updates what epoll watches. Output goes
// first: a flushed reply moves the state back to `head`, and the read below then picks up a next
// request that is already buffered, for which no new event would come.
void ConnectionGate::service(GateConnection& c) {
  if (c.dead || c.state == State::agreeing)
    return;
  if (c.state == State::handshake)
    return handshake(c);
  if (c.sending() || c.state == State::writing)
    flush(c);
  if (c.dead)
    return;
  if (c.state == State::head || c.state == State::body)
    receive(c);
  else if (c.state == State::closing)
    discardInput(c);
  if (!c.dead)
    watch(c);
}

void ConnectionGate::handshake(GateConnection& c) {
  // The state is changed and the watch removed before the job is queued, because from then on a
  // worker may be using the session. Handshakes run on workers since their key operations would
  // hold up every other connection.
  c.state = State::agreeing;
  watch(c);
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({c.id, &c, c.address, Step::handshake, nullptr});
  }
  jobsChanged_.notify_one();
}

ConnectionGate::Agreement ConnectionGate::stepHandshake(ssl_st* tls) {
  // SSL_get_error also looks at the thread's error queue, and workers serve many connections, so
  // an old error of another one must be cleared first.
  ERR_clear_error();
  int r = SSL_do_handshake(tls);
  if (r == 1)
    return ConnectionGate::Agreement::agreed;
  switch (SSL_get_error(tls, r)) {
  case SSL_ERROR_WANT_READ:
    return ConnectionGate::Agreement::wantsRead;
  case SSL_ERROR_WANT_WRITE:
    return ConnectionGate::Agreement::wantsWrite;
  default:
    return ConnectionGate::Agreement::failed;
  }
}

// Runs on the event thread after a worker's step. A handshake can need several round trips: each
// time it wants more data, the connection is watched again, and the next event queues another
// step.
void ConnectionGate::handshakeStepped(GateConnection& c, Agreement agreement) {
  c.tlsWantsRead = false;
  c.tlsWantsWrite = agreement == Agreement::wantsWrite;
  switch (agreement) {
  case Agreement::agreed:
    c.state = State::head;
    return service(c); // a request sent right behind the handshake is in already
  case Agreement::wantsRead:
  case Agreement::wantsWrite:
    c.state = State::handshake;
    return watch(c);
  case Agreement::failed:
    return drop(c);
  }
}

// Alternates between parsing what is buffered and reading more, until a request goes to a worker,
// the socket runs dry or the turn's share is used. If the client closes or the read fails while
// more bytes are needed, the connection is dropped without a reply.
void ConnectionGate::receive(GateConnection& c) {
  char chunk[readSlice];
  size_t taken = 0;
  c.tlsWantsWrite = false;
  // Bytes TLS has decrypted already would never wake the socket again: they are taken now.
  while (advance(c) && (taken < turnBytes || (c.tls && SSL_pending(c.tls) > 0))) {
    ssize_t n;
    if (c.tls) {
      ERR_clear_error();
      n = SSL_read(c.tls, chunk, int(sizeof chunk));
      if (n <= 0) {
        int error = SSL_get_error(c.tls, int(n));
        if (error == SSL_ERROR_WANT_READ)
          return;
        if (error == SSL_ERROR_WANT_WRITE) {
          c.tlsWantsWrite = true;
          return;
        }
        return drop(c);
      }
    } else {
      n = ::recv(c.fd, chunk, sizeof chunk, 0);
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return;
      if (n <= 0)
        return drop(c);
    }
    c.in.append(chunk, size_t(n));
    taken += size_t(n);
  }
}

// Gives the buffered bytes to the reader. True means that more bytes are needed; false means that
// receive() must stop, because the request went to a worker, was refused or the state no longer
// reads.
bool ConnectionGate::advance(GateConnection& c) {
  using Progress = HttpRequestReader::Progress;
  Progress progress;
  if (c.state == State::head) {
    progress = c.reader.readHead(c.in);
    if (progress == Progress::head) {
      headArrived(c);
      return false;
    }
  } else if (c.state == State::body) {
    progress = c.reader.readBody(c.in);
    if (progress == Progress::complete) {
      c.exchange->request.body = std::move(c.reader.body());
      submit(c, Step::run);
      return false;
    }
  } else {
    return false;
  }
  if (progress == Progress::failed) {
    refuse(c, c.reader.failure().status, c.reader.failure().text);
    return false;
  }
  charge(c);
  return !c.dead;
}

void ConnectionGate::headArrived(GateConnection& c) {
  auto exchange = std::make_unique<HttpExchange>();
  exchange->head = std::move(c.reader.head());
  exchange->framing = BodyFraming::of(exchange->head);
  exchange->peerAddress = c.address;
  exchange->peerUser = c.localUser;
  const HttpRequestHead& head = exchange->head;
  ++c.requests;
  // Refused before anything else is decided, as the end of this request, and so the start of the
  // next, cannot be told.
  if (exchange->framing.kind == BodyFraming::Kind::invalid)
    return refuse(c, 400, "Bad request");
  if (const std::string* coding = head.header("Content-Encoding");
      coding && strcasecmp(coding->c_str(), "identity") != 0)
    return refuse(c, 415, "Unsupported content encoding");
  c.headOnly = head.method == "HEAD";
  // HTTP/1.0 connections end after one reply, and longer-lived ones once they have used up their
  // number of requests.
  c.closeAfterReply = head.minorVersion == 0 || head.hasToken("Connection", "close") ||
                      c.requests >= limits_.maxRequestsPerConnection;
  bool bodyFollows = exchange->framing.carriesBody();
  c.exchange = std::move(exchange);
  if (bodyFollows && methodHasNoBody(head.method)) {
    c.closeAfterReply = true; // its body is never read, so nothing after it can be trusted
    bodyFollows = false;
  }
  // Without a body, both checks and handler run in one job. With one, the connection first comes
  // back from `admit`, so that the body is read only for a request that passed.
  submit(c, bodyFollows ? Step::admit : Step::admitAndRun);
}

void ConnectionGate::submit(GateConnection& c, Step step) {
  c.state = step == Step::admit ? State::admitting : State::running;
  // Has to come before the job is queued: it reads the buffers, which the worker may change as
  // soon as it has the job.
  charge(c);
  {
    std::lock_guard lock(mutex_);
    // The pointer stays valid through the move below, because only ownership of the exchange
    // passes on, not the exchange itself. Setting the lowest bit keeps a real hash from being 0,
    // which stands for "no credential": 6 becomes 7.
    const std::string* credential = c.exchange ? c.exchange->head.header("Authorization") : nullptr;
    jobs_.push_back({c.id, &c, c.address, step, std::move(c.exchange),
                     credential ? std::hash<std::string>{}(*credential) | 1 : 0});
  }
  jobsChanged_.notify_one();
}

void ConnectionGate::takeDone() {
  std::vector<Done> done;
  {
    // The list is taken in one swap, so workers can go on finishing jobs while the results are
    // handled without the lock.
    std::lock_guard lock(mutex_);
    done.swap(done_);
  }
  if (!done.empty())
    lastAnswer_ = SteadyClock::now();
  for (auto& d : done) {
    trimWanted_ = trimWanted_ || d.largeReply;
    auto it = connections_.find(d.id);
    if (it == connections_.end() || it->second->dead)
      continue;
    GateConnection& c = *it->second;
    c.replying.store(false, std::memory_order_relaxed);
    if (d.agreement) {
      handshakeStepped(c, *d.agreement);
      continue;
    }
    // writeReply is called even when the worker sent everything: its flush finds nothing left,
    // clears the buffers and moves the connection on to the next request or to closing.
    if (d.sent != Sent::later || c.sending()) { // the worker sent the reply, or began to
      if (d.sent == Sent::failed)
        drop(c);
      else
        writeReply(c);
      continue;
    }
    if (c.state == State::admitting && !d.reply) {
      c.exchange = std::move(d.exchange);
      // The interim reply goes out only after the request was admitted, so a client that waits for
      // it never sends the body of a refused request. HTTP/1.0 clients do not get it.
      if (c.exchange->head.minorVersion == 1 && c.exchange->head.hasToken("Expect", "100-continue"))
        c.out += "HTTP/1.1 100 Continue\r\n\r\n";
      c.reader.startBody(c.exchange->framing, c.exchange->bodyLimit);
      c.state = State::body;
      // Body bytes that came in with the headers are in the buffer already and would cause no
      // further event.
      service(c);
      continue;
    }
    // A refusal before the body leaves the body unread: nothing after it can be trusted.
    bool close = c.closeAfterReply || c.state == State::admitting;
    reply(c, d.reply ? std::move(*d.reply) : ApiReply::error(500, "Internal server error"), close);
  }
  // Finished jobs may have freed places or made connections displaceable, so the waiting clients
  // try again now.
  if (!done.empty() && !waiting_.empty())
    admitWaiting();
}

// Used by workers and by the event thread, whichever holds the connection. The head is appended,
// not assigned, since an unsent "100 Continue" may still be in `out` and must go first.
void ConnectionGate::prepareReply(GateConnection& c, ApiReply reply, bool close) {
  c.closeAfterReply = close || stopping_;
  c.out += replyHead(reply.status, reply.body.size(), c.closeAfterReply, &reply);
  if (!c.headOnly)
    c.outBody = std::move(reply.body);
  c.exchange.reset();
}

void ConnectionGate::reply(GateConnection& c, ApiReply reply, bool close) {
  prepareReply(c, std::move(reply), close);
  writeReply(c);
}

void ConnectionGate::writeReply(GateConnection& c) {
  c.state = State::writing;
  // The time limit starts when the event thread takes over the reply and covers all of the
  // remaining sending; partial progress does not extend it.
  c.replyDeadline = SteadyClock::now() + limits_.replyDeadline;
  charge(c);
  service(c);
}

void ConnectionGate::refuse(GateConnection& c, int status, const char* text) {
  if (c.state == State::handshake)
    return drop(c);
  // The flag may be left over from an earlier HEAD request on this connection, in which case the
  // error text would be missing.
  c.headOnly = false;
  reply(c, ApiReply::error(status, text), true);
}

// Sends from offset `sent` and moves it on, so a later call continues where this one stopped.
// `all` means that nothing is left, `later` that the socket is full or TLS must wait, `failed`
// that the connection is lost.
ConnectionGate::Sent ConnectionGate::send(GateConnection& c, const std::string& bytes,
                                          size_t& sent) {
  while (sent < bytes.size()) {
    const char* data = bytes.data() + sent;
    size_t size = bytes.size() - sent;
    ssize_t n;
    if (c.tls) {
      ERR_clear_error();
      // SSL_write takes an int, so each call is given at most 1 MiB; the loop sends the rest.
      n = SSL_write(c.tls, data, int(std::min<size_t>(size, 1 << 20)));
      if (n <= 0) {
        int error = SSL_get_error(c.tls, int(n));
        c.tlsWantsRead = error == SSL_ERROR_WANT_READ;
        return error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ ? Sent::later
                                                                             : Sent::failed;
      }
    } else {
      n = ::send(c.fd, data, size, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return Sent::later;
      if (n <= 0)
        return Sent::failed;
    }
    sent += size_t(n);
  }
  return Sent::all;
}

ConnectionGate::Sent ConnectionGate::sendAll(GateConnection& c) {
  c.tlsWantsRead = false;
  Sent head = send(c, c.out, c.outSent);
  // The body starts only after the whole head is out. Both offsets live in the connection, which
  // lets the event thread finish what a worker began.
  return head == Sent::all ? send(c, c.outBody, c.outBodySent) : head;
}

void ConnectionGate::flush(GateConnection& c) {
  Sent sent = sendAll(c);
  if (sent == Sent::failed)
    return drop(c);
  if (sent == Sent::later)
    return charge(c);
  c.out.clear();
  c.outSent = 0;
  if (c.out.capacity() > readSlice)
    c.out.shrink_to_fit();
  // Assigning a new string releases a large reply's memory, so an idle connection does not keep
  // it.
  c.outBody = std::string();
  c.outBodySent = 0;
  charge(c);
  // In the `body` state only the interim reply was sent, so the connection goes on reading.
  if (c.state == State::writing)
    replySent(c);
}

void ConnectionGate::replySent(GateConnection& c) {
  if (c.closeAfterReply || stopping_)
    return beginClosing(c);
  // `in` is left alone, as it may hold the start of the next request. The deadlines start afresh,
  // because a kept connection is judged per request.
  c.state = State::head;
  c.reader.reset();
  c.since = SteadyClock::now();
  c.headDeadline = c.since + limits_.headDeadline;
  c.requestDeadline = c.since + limits_.requestDeadline;
  // A next request already in is read by the caller's turn (service reads after flushing).
}

void ConnectionGate::beginClosing(GateConnection& c) {
  c.state = State::closing;
  c.closeDeadline = SteadyClock::now() + closeLinger;
  c.in.clear();
  c.in.shrink_to_fit();
  c.reader.reset();
  if (c.tls) {
    ERR_clear_error();
    // Tells the client that the TLS stream ends here, before the TCP sending side is shut.
    SSL_shutdown(c.tls);
  }
  ::shutdown(c.fd, SHUT_WR);
  charge(c);
}

void ConnectionGate::discardInput(GateConnection& c) {
  char scratch[readSlice];
  for (;;) {
    // Reads the raw socket even under TLS: the bytes are thrown away, so there is no need to
    // decrypt them.
    ssize_t n = ::recv(c.fd, scratch, sizeof scratch, 0);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
      return;
    c.discarded += n > 0 ? size_t(n) : 0;
    if (n <= 0 || c.discarded > closeDiscardBytes)
      return drop(c);
  }
}

void ConnectionGate::expire() {
  auto now = SteadyClock::now();
  std::vector<GateConnection*> late;
  for (auto& [id, c] : connections_) {
    if (c->dead)
      continue;
    bool over = false;
    switch (c->state) {
    case State::handshake:
    case State::head:
      // Both limits apply while the head comes in. The request limit is set when the wait for the
      // head begins and is not renewed as bytes arrive, so sending slowly does not gain time.
      over = now >= c->headDeadline || now >= c->requestDeadline;
      break;
    case State::body:
      over = now >= c->requestDeadline;
      break;
    case State::writing:
      over = now >= c->replyDeadline;
      break;
    case State::closing:
      over = now >= c->closeDeadline;
      break;
    // States at a worker have no time limit here; dropping them would pull the connection from
    // under the job.
    default:
      break;
    }
    if (over)
      late.push_back(c.get());
  }
  for (GateConnection* c : late) {
    // Only a client that has begun a request is told 408.
    bool answer = (c->state == State::head && c->reader.started()) || c->state == State::body;
    if (answer)
      refuse(*c, 408, "Request timed out");
    else
      drop(*c); // an idle connection simply ends, and so does an unread reply
  }
}

void ConnectionGate::watch(GateConnection& c) {
  uint32_t events = 0;
  switch (c.state) {
  case State::handshake:
    events = c.tlsWantsWrite ? EPOLLOUT : EPOLLIN;
    break;
  case State::head:
  case State::body:
    // Writability is watched in these states only while TLS needs it or an interim reply is
    // unsent; otherwise an idle socket, nearly always writable, would wake the loop without end.
    events = EPOLLIN | (c.tlsWantsWrite || c.sending() ? uint32_t(EPOLLOUT) : 0u);
    break;
  case State::writing:
    events = EPOLLOUT | (c.tlsWantsRead ? uint32_t(EPOLLIN) : 0u);
    break;
  case State::closing:
    events = EPOLLIN;
    break;
  case State::agreeing:
  case State::admitting:
  case State::running:
    events = 0; // at a worker; even a hang-up waits for it
    break;
  }
  if (events == c.watched)
    return;
  epoll_event e{events, {.u64 = c.id}};
  // The descriptor is removed rather than given an empty mask, because epoll reports hang-ups and
  // errors even when no events are asked for.
  if (events == 0)
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
  else if (c.watched == 0)
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, c.fd, &e);
  else
    ::epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &e);
  c.watched = events;
}

// Keeps `buffered_` equal to the sum of all charges by replacing this connection's old figure:
// going from 16 KiB to 64 KiB adds 48 KiB. Capacity is counted rather than size, since that is the
// memory really held. A dead connection counts as 0.
void ConnectionGate::charge(GateConnection& c) {
  size_t now = c.dead ? 0
                      : c.in.capacity() + c.reader.body().capacity() + c.out.capacity() +
                            c.outBody.capacity();
  buffered_ = buffered_ - c.charged + now;
  c.charged = now;
}

// Drops the connection with the oldest `since` that holds memory until the total fits. Each drop
// sets a charge to 0, so the loop ends; it also stops when only connections at workers are left.
void ConnectionGate::relieveMemory() {
  while (buffered_ > limits_.maxBufferedBytes) {
    GateConnection* victim = nullptr;
    for (auto& [id, c] : connections_)
      if (!c->dead && c->charged > 0 && c->state != State::agreeing &&
          c->state != State::admitting && c->state != State::running &&
          (!victim || c->since < victim->since))
        victim = c.get();
    if (!victim)
      return;
    Log::line("Server", "dropping a connection from " + victim->address +
                            ": requests and replies in memory are over their limit");
    drop(*victim);
  }
}

void ConnectionGate::drop(GateConnection& c) {
  if (c.dead)
    return;
  trimWanted_ = trimWanted_ || c.charged >= largeBufferBytes;
  // Marked dead before charge(), which then gives back its whole share of the memory count.
  c.dead = true;
  charge(c);
  if (c.watched)
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
  c.watched = 0;
  if (c.tls) {
    SSL_free(c.tls);
    c.tls = nullptr;
  }
  ::close(c.fd);
  c.fd = -1;
  if (auto count = perAddress_.find(c.address); count != perAddress_.end() && --count->second == 0)
    perAddress_.erase(count);
  --live_;
}

void ConnectionGate::reap() {
  std::erase_if(connections_, [](const auto& entry) { return entry.second->dead; });
}

// Takes the first queued job whose address and credential are both below their limits, passing
// over the others, so one client's backlog does not hold up the rest. Needs `mutex_`. It raises
// the busy counts, which finish() must lower again.
std::optional<ConnectionGate::Job> ConnectionGate::nextJob() {
  // Room for a slow request beside quick ones, whatever the number of workers.
  const size_t perCredential =
      std::min(limits_.maxWorkersPerAddress, std::max<size_t>(2, limits_.maxWorkersPerAddress / 4));
  for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
    auto busy = busyPerAddress_.find(it->address);
    if (busy != busyPerAddress_.end() && busy->second >= limits_.maxWorkersPerAddress)
      continue;
    if (it->credential) {
      auto held = busyPerCredential_.find(it->credential);
      if (held != busyPerCredential_.end() && held->second >= perCredential)
        continue;
      // The address was checked already, so a job that gets here is certain to be taken and the
      // count cannot be left too high.
      ++busyPerCredential_[it->credential];
    }
    Job job = std::move(*it);
    jobs_.erase(it);
    ++busyPerAddress_[job.address];
    return job;
  }
  return std::nullopt;
}

void ConnectionGate::workerLoop() {
  for (;;) {
    std::optional<Job> job;
    {
      std::unique_lock lock(mutex_);
      // The predicate itself takes the job, still under the lock, so two workers cannot get the
      // same one. Once the gate is stopping no job is taken, and those still queued are left to
      // run()'s clean-up.
      jobsChanged_.wait(lock, [&] { return stopping_ || (job = nextJob()).has_value(); });
      if (!job)
        return;
    }
    Done done{job->id, std::move(job->exchange), std::nullopt};
    if (job->step == Step::handshake) {
      done.agreement = stepHandshake(job->connection->tls);
      finish(*job, std::move(done));
      continue;
    }
    try {
      // `admit` jobs only check, `run` jobs only handle, and `admitAndRun` does both unless the
      // check already gave a reply.
      if (job->step != Step::run)
        done.reply = admit_(*done.exchange);
      if (job->step != Step::admit && !done.reply)
        done.reply = run_(*done.exchange);
    } catch (const std::exception& e) {
      Log::line("Server", std::string("request failed: ") + e.what());
      done.reply = ApiReply::error(500, "Internal server error");
    }
    if (done.reply) {
      // The connection is this worker's until it is handed back: the reply goes out from here
      // as far as the socket takes it at once, and the event thread sends any rest. A refusal
      // before the body leaves the body unread: nothing after it can be trusted.
      GateConnection& c = *job->connection;
      done.largeReply = done.reply->body.size() >= largeBufferBytes;
      prepareReply(c, std::move(*done.reply), c.closeAfterReply || job->step == Step::admit);
      done.reply.reset();
      // Set before sending, because the client may read the reply and connect again before this
      // connection is handed back; placeComingFree then lets it wait.
      c.replying.store(true, std::memory_order_release);
      done.sent = sendAll(c);
    }
    finish(*job, std::move(done));
  }
}

// Gives back the job's busy counts and queues its result under one lock. After this the connection
// belongs to the event thread again, so the worker must not touch it.
void ConnectionGate::finish(const Job& job, Done done) {
  bool heldBack = false, first = false;
  {
    std::lock_guard lock(mutex_);
    // Entries that reach 0 are erased, so the maps hold only clients with a running job.
    if (auto busy = busyPerAddress_.find(job.address);
        busy != busyPerAddress_.end() && --busy->second == 0)
      busyPerAddress_.erase(busy);
    if (auto held = busyPerCredential_.find(job.credential);
        job.credential && held != busyPerCredential_.end() && --held->second == 0)
      busyPerCredential_.erase(held);
    first = done_.empty(); // later ones are taken with it, on the same wake
    done_.push_back(std::move(done));
    heldBack = !jobs_.empty();
  }
  if (heldBack)
    jobsChanged_.notify_one(); // a job held back for its address may go now
  // Only the result that finds the list empty writes to the eventfd: if three workers finish
  // before the event thread looks, one write wakes it and takeDone collects all three.
  if (first) {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t r = ::write(wake_, &one, sizeof one);
  }
}

} // namespace orv
