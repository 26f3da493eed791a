#pragma once

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace orv::test {

// One TCP connection to a server on 127.0.0.1 that sends exactly the bytes it is given, for
// requests whose framing an HTTP client library would fix up (no length, chunks, lies).
class RawConnection {
public:
  struct Reply {
    int status = 0;
    std::string head; // status line and headers
    std::string body;
    bool hasHeader(std::string_view line) const {
      return strcasestr(head.c_str(), std::string(line).c_str()) != nullptr;
    }
  };

  // `from`: the loopback address the connection comes from (any of 127.0.0.0/8, or ::1 for a
  // server on ::1).
  // `receiveBuffer`: a small one makes a client that reads nothing hold back the server's reply.
  explicit RawConnection(int port, const char* from = nullptr, int receiveBuffer = 0) {
    const bool v6 = from && std::strchr(from, ':');
    fd_ = socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0)
      setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    if (v6) {
      sockaddr_in6 address{};
      address.sin6_family = AF_INET6;
      address.sin6_port = htons(static_cast<uint16_t>(port));
      address.sin6_addr = in6addr_loopback;
      if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to ::1");
      return;
    }
    if (from) {
      sockaddr_in source{};
      source.sin_family = AF_INET;
      inet_pton(AF_INET, from, &source.sin_addr);
      if (bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0)
        throw std::runtime_error("cannot bind the client's address");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      throw std::runtime_error("cannot connect to 127.0.0.1");
  }
  ~RawConnection() { close(fd_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // False once the server has closed or reset the connection.
  bool send(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0)
        return false;
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }

  // Sends `total` bytes of body as chunks of `chunkSize`, without the closing chunk. Returns
  // how many body bytes went out before the server stopped taking them.
  size_t sendChunks(size_t total, size_t chunkSize, char fill = 'x') {
    std::string chunk(chunkSize, fill);
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", chunkSize);
    std::string framed = size + chunk + "\r\n";
    size_t sent = 0;
    while (sent < total && send(framed))
      sent += chunkSize;
    return sent;
  }

  // One reply framed by "Content-Length" or chunks; nothing when the connection ends or
  // `limit` passes first. A "100 Continue" is returned like any other reply.
  std::optional<Reply> readReply(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    size_t headEnd;
    while ((headEnd = buffered_.find("\r\n\r\n")) == std::string::npos)
      if (!fill(deadline))
        return std::nullopt;
    Reply reply;
    reply.head = buffered_.substr(0, headEnd + 2);
    buffered_.erase(0, headEnd + 4);
    reply.status = std::atoi(reply.head.c_str() + reply.head.find(' ') + 1);
    if (reply.hasHeader("Transfer-Encoding: chunked")) {
      for (;;) {
        size_t lineEnd;
        while ((lineEnd = buffered_.find("\r\n")) == std::string::npos)
          if (!fill(deadline))
            return std::nullopt;
        size_t size = std::strtoul(buffered_.c_str(), nullptr, 16);
        while (buffered_.size() < lineEnd + 2 + size + 2)
          if (!fill(deadline))
            return std::nullopt;
        reply.body += buffered_.substr(lineEnd + 2, size);
        buffered_.erase(0, lineEnd + 2 + size + 2);
        if (size == 0)
          return reply;
      }
    }
    const char* lengthLine = strcasestr(reply.head.c_str(), "\r\nContent-Length:");
    size_t length = lengthLine ? std::strtoul(lengthLine + 17, nullptr, 10) : 0;
    while (buffered_.size() < length)
      if (!fill(deadline))
        return std::nullopt;
    reply.body = buffered_.substr(0, length);
    buffered_.erase(0, length);
    return reply;
  }

  // True once the server has sent something, or ended the connection, within `limit`; nothing
  // is read.
  bool answered(std::chrono::milliseconds limit) {
    pollfd p{fd_, POLLIN, 0};
    return !buffered_.empty() || poll(&p, 1, static_cast<int>(limit.count())) > 0;
  }

  // True when the server ends the connection within `limit`; whatever else it sends first is
  // dropped.
  bool closedByServer(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (fill(deadline))
      buffered_.clear();
    return ended_;
  }

private:
  // Reads what has arrived; false at the end of the connection or the deadline.
  bool fill(std::chrono::steady_clock::time_point deadline) {
    // Rounded up: a short limit (1 ms) still looks at what has arrived.
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd_, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
      return false;
    char buf[65536];
    ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) {
      ended_ = true;
      return false;
    }
    buffered_.append(buf, static_cast<size_t>(n));
    return true;
  }

  int fd_ = -1;
  std::string buffered_;
  bool ended_ = false;
};

} // namespace orv::test
