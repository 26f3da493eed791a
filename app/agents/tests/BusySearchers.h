#pragma once

#include "base/UniqueFd.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace orv::test {

// Clients of this same user that hold the bridge's token, each searching as fast as it can on a
// connection of its own for each search (as the relay makes them), until destroyed.
class BusySearchers {
public:
  BusySearchers(uint16_t port, const std::string& token, size_t clients) {
    const std::string frame =
        nlohmann::json{{"token", token},
                       {"request",
                        {{"jsonrpc", "2.0"},
                         {"id", 1},
                         {"method", "tools/call"},
                         {"params", {{"name", "search_notes"}, {"arguments", {{"query", "a"}}}}}}}}
            .dump() +
        "\n";
    for (size_t i = 0; i < clients; ++i)
      threads_.emplace_back([this, port, frame] {
        while (!stop_)
          answered_ += search(port, frame);
      });
  }
  ~BusySearchers() {
    stop_ = true;
    for (auto& t : threads_)
      t.join();
  }
  BusySearchers(const BusySearchers&) = delete;
  BusySearchers& operator=(const BusySearchers&) = delete;

  // The searches the bridge answered so far.
  size_t answered() const { return answered_; }

private:
  // One search: true when a reply line came back. It waits for the reply in short slices, so
  // that the clients stop at once when told.
  bool search(uint16_t port, const std::string& frame) {
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (!fd || ::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::send(fd.get(), frame.data(), frame.size(), MSG_NOSIGNAL) != ssize_t(frame.size()))
      return false;
    char buffer[4096];
    for (int slices = 0; !stop_;) {
      pollfd p{fd.get(), POLLIN, 0};
      const int ready = ::poll(&p, 1, 50);
      if (ready < 0 || (ready == 0 && ++slices == 100))
        return false;
      if (ready == 0)
        continue;
      ssize_t n = ::recv(fd.get(), buffer, sizeof buffer, 0);
      if (n <= 0)
        return false;
      if (std::string_view(buffer, size_t(n)).find('\n') != std::string_view::npos)
        return true;
    }
    return false;
  }

  std::atomic<bool> stop_{false};
  std::atomic<size_t> answered_{0};
  std::vector<std::thread> threads_;
};

} // namespace orv::test
