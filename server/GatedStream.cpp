/*
 * Lets the HTTP layer read and write one client connection, plain or TLS, as if it were blocking.
 * A read is served from `connection_.buffered`; only when that is empty does fill() fetch more
 * from the socket, and it appends to the same buffer, so leftovers outlive this object. When the
 * socket or TLS session has nothing to give or take, the code polls through waitFor() and tries
 * again. Reads share one deadline set at construction, while writes get the I/O time-out for each
 * wait.
 */
#include "server/GatedStream.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orv {
namespace {

// For an address family other than IPv4 and IPv6, `ip` becomes empty and `port` keeps its old
// value.
void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

} // namespace

GatedStream::GatedStream(GateConnection& connection, const HttpLimits& limits)
    : connection_(connection), limits_(limits),
      readDeadline_(std::chrono::steady_clock::now() + limits.bodyDeadline) {}

// A hang-up or socket error counts as ready too, so that the caller's next recv or send meets it
// and reports the end instead of waiting out the limit.
bool GatedStream::waitFor(int fd, short events, std::chrono::milliseconds limit) {
  pollfd p{fd, events, 0};
  for (;;) {
    // poll() takes a negative time-out as "wait forever", hence the floor at 0, which only checks
    // the present state.
    int n = ::poll(&p, 1, int(std::max<int64_t>(0, limit.count())));
    if (n < 0 && errno == EINTR)
      continue;
    return n == 1 && (p.revents & (events | POLLHUP | POLLERR));
  }
}

std::chrono::milliseconds GatedStream::readLimit() const {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      readDeadline_ - std::chrono::steady_clock::now());
  // With 25 s left and a 10 s time-out a wait may last 10 s; with 3 s left, 3 s; past the
  // deadline, 0.
  return std::clamp(left, std::chrono::milliseconds(0), limits_.ioTimeout);
}

bool GatedStream::is_readable() const {
  // Bytes already decrypted inside the TLS session no longer show on the socket, so polling alone
  // could wait for data that is already here.
  if (!connection_.buffered.empty() || (connection_.tls && SSL_pending(connection_.tls) > 0))
    return true;
  return waitFor(connection_.fd, POLLIN, readLimit());
}

bool GatedStream::is_writable() const {
  return waitFor(connection_.fd, POLLOUT, limits_.ioTimeout);
}

bool GatedStream::fill() {
  char chunk[16 * 1024];
  for (;;) {
    ssize_t n;
    if (connection_.tls) {
      // SSL_get_error() also looks at this thread's error queue, so an entry left by an earlier
      // call could be mistaken for this one's failure.
      ERR_clear_error();
      n = SSL_read(connection_.tls, chunk, sizeof chunk);
      if (n <= 0) {
        int error = SSL_get_error(connection_.tls, int(n));
        // TLS may need to send before it can read, so the wait follows what the session asks for,
        // not the direction of the call.
        short wanted = error == SSL_ERROR_WANT_READ    ? POLLIN
                       : error == SSL_ERROR_WANT_WRITE ? POLLOUT
                                                       : 0;
        if (wanted && waitFor(connection_.fd, wanted, readLimit()))
          continue;
        return false;
      }
    } else {
      n = ::recv(connection_.fd, chunk, sizeof chunk, 0);
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (waitFor(connection_.fd, POLLIN, readLimit()))
          continue;
        return false;
      }
      if (n <= 0)
        return false;
    }
    connection_.buffered.append(chunk, size_t(n));
    return true;
  }
}

ssize_t GatedStream::read(char* ptr, size_t size) {
  if (connection_.buffered.empty() && !fill())
    return -1;
  // The head was read by the gate, within its own caps; past it the layer may buffer a line
  // of any length (a chunk's size line), so what it can read at all is capped.
  if (bodyRead_ >= limits_.maxBodyReadBytes + limits_.maxHeadBytes)
    return -1;
  // With 10 bytes left under the cap, a read of 50 from 30 buffered gives 10. The check above
  // keeps the subtraction from wrapping.
  size_t n = std::min({size, connection_.buffered.size(),
                       limits_.maxBodyReadBytes + limits_.maxHeadBytes - bodyRead_});
  bodyRead_ += n;
  std::memcpy(ptr, connection_.buffered.data(), n);
  connection_.buffered.erase(0, n);
  return ssize_t(n);
}

ssize_t GatedStream::write(const char* ptr, size_t size) {
  for (;;) {
    ssize_t n;
    if (connection_.tls) {
      ERR_clear_error();
      // SSL_write() takes an int length, so a larger buffer goes out in parts. A retry repeats the
      // same pointer and length, as OpenSSL expects. The result may be less than `size`.
      n = SSL_write(connection_.tls, ptr, int(std::min<size_t>(size, 1 << 30)));
      if (n <= 0) {
        int error = SSL_get_error(connection_.tls, int(n));
        short wanted = error == SSL_ERROR_WANT_READ    ? POLLIN
                       : error == SSL_ERROR_WANT_WRITE ? POLLOUT
                                                       : 0;
        if (wanted && waitFor(connection_.fd, wanted, limits_.ioTimeout))
          continue;
        return -1;
      }
      return n;
    }
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // could end the process.
    n = ::send(connection_.fd, ptr, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (waitFor(connection_.fd, POLLOUT, limits_.ioTimeout))
        continue;
      return -1;
    }
    return n;
  }
}

void GatedStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getpeername(connection_.fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    addressOf(address, ip, port);
}

void GatedStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getsockname(connection_.fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    addressOf(address, ip, port);
}

} // namespace orv
