#pragma once

#include "app/agents/AgentNotesConnection.h"
#include "base/ManualClock.h"
#include "base/StrictJson.h"
#include "base/UniqueFd.h"
#include "base/tests/RunUntil.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace orv::test {

// A new empty folder for the running test in the temporary folder. Its name is short: sockets
// are made below it, and a socket's path holds at most 107 bytes.
inline std::filesystem::path freshTestFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a test folder in the temporary folder");
  return pattern;
}

// A bridge whose main thread and timers are the test's manual clock.
inline AgentNotesConnection::Options bridgeOptions(std::filesystem::path connectionFile,
                                                   ManualClock& clock) {
  AgentNotesConnection::Options options;
  options.connectionFile = std::move(connectionFile);
  options.main = &clock;
  options.timers = &clock;
  options.clock = &clock;
  return options;
}

// A client socket connected to 127.0.0.1:`port`, or an invalid one.
inline UniqueFd connectLoopback(uint16_t port) {
  UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    return UniqueFd();
  return fd;
}

// Whether the peer closed `fd` (end of stream or reset) within `limit`.
inline bool closedByPeer(int fd,
                         std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, int(limit.count())) <= 0)
    return false;
  char byte;
  return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
}

// Sends `pieces` one after another on a new connection and reads until the bridge closes it,
// running the main executor (`clock`) meanwhile. The reply bytes; empty when closed without one.
inline std::string roundTrip(ManualClock& clock, uint16_t port, std::vector<std::string> pieces) {
  std::atomic<bool> done{false};
  std::string reply;
  std::thread client([&] {
    auto fd = connectLoopback(port);
    for (const auto& piece : pieces) {
      ::send(fd.get(), piece.data(), piece.size(), MSG_NOSIGNAL);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::shutdown(fd.get(), SHUT_WR); // nothing more comes from this side
    char buffer[65536];
    while (fd) {
      pollfd p{fd.get(), POLLIN, 0};
      if (::poll(&p, 1, 20000) <= 0)
        break;
      ssize_t n = ::recv(fd.get(), buffer, sizeof buffer, 0);
      if (n <= 0)
        break;
      reply.append(buffer, size_t(n));
    }
    done = true;
  });
  runUntil(clock, [&] { return done.load(); });
  client.join();
  return reply;
}

inline std::string frame(const std::string& token, const nlohmann::json& request) {
  return nlohmann::json{{"token", token}, {"request", request}}.dump() + "\n";
}

inline nlohmann::json ping(int id) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"method", "ping"}};
}

} // namespace orv::test
