#include "services/tarnwick/AgentNotesStdio.h"

#include "base/BoundedRead.h"

#include "base/StrictJson.h"
#include "base/UniqueFd.h"
#include "services/tarnwick/RelayState.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orv {
namespace {

using Json = nlohmann::json;

struct Bridge {
  uint16_t port = 0;
  std::string token;
};

std::optional<uint16_t> tcpPort(const Json& value) {
  if (!value.is_number())
    return std::nullopt;
  double v = value.get<double>();
  if (value.is_number_integer() || value.is_number_unsigned())
    v = value.is_number_unsigned() ? double(value.get<uint64_t>()) : double(value.get<int64_t>());
  if (v < 1 || v > 65535 || std::floor(v) != v)
    return std::nullopt;
  return static_cast<uint16_t>(v);
}

// The connection file, used only when it is the user's own, exactly 0600 and small.
std::optional<Bridge> readConnectionFile(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || info.st_uid != ::getuid() ||
      (info.st_mode & 07777) != 0600 || !S_ISREG(info.st_mode))
    return std::nullopt;
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  struct stat opened {};
  if (!fd || ::fstat(fd.get(), &opened) != 0 || opened.st_ino != info.st_ino ||
      opened.st_dev != info.st_dev || opened.st_uid != ::getuid() ||
      (opened.st_mode & 07777) != 0600)
    return std::nullopt;
  auto read = BoundedRead::readAtMost(fd.get(), AgentNotesStdio::maxConnectionFile + 1);
  if (!read || read->size() > AgentNotesStdio::maxConnectionFile)
    return std::nullopt;
  const std::string& bytes = *read;
  auto json = parseJson(bytes);
  if (!json || !json->is_object())
    return std::nullopt;
  auto port = json->find("port");
  auto token = json->find("token");
  if (port == json->end() || token == json->end() || !token->is_string())
    return std::nullopt;
  auto number = tcpPort(*port);
  if (!number)
    return std::nullopt;
  return Bridge{*number, token->get<std::string>()};
}

// Waits for `events` on `fd`, or for the cancel event. False when cancelled or failed.
bool await(int fd, short events, int cancel) {
  for (;;) {
    pollfd fds[2] = {{fd, events, 0}, {cancel, POLLIN, 0}};
    int n = ::poll(fds, 2, -1);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 || fds[1].revents)
      return false;
    if (fds[0].revents)
      return true;
  }
}

// One exchange on the bridge's port: connect, check who listens, send the frame, read the
// reply line. Ends with `state.finish`.
void exchange(int fd, int cancel, uint16_t port, std::string frame, RelayState& state) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    int error = 0;
    socklen_t length = sizeof error;
    if (errno != EINPROGRESS || !await(fd, POLLOUT, cancel) ||
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
      return state.finish(std::nullopt);
  }
  // A port named by a stale file may have been taken by someone else: the token goes only to a
  // listener of our own.
  if (!AgentNotesStdio::listenerBelongsTo(port, ::getuid()))
    return state.finish(std::nullopt);
  for (size_t sent = 0; sent < frame.size();) {
    ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      if (errno == EAGAIN && !await(fd, POLLOUT, cancel))
        return state.finish(std::nullopt);
      continue;
    }
    if (n < 0)
      return state.finish(std::nullopt);
    sent += static_cast<size_t>(n);
  }
  std::string reply;
  std::string chunk(AgentNotesStdio::bridgeReadSize, '\0');
  for (;;) {
    if (!await(fd, POLLIN, cancel))
      return state.finish(std::nullopt);
    ssize_t n = ::recv(fd, chunk.data(), chunk.size(), 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
      continue;
    if (n > 0)
      reply.append(chunk, 0, static_cast<size_t>(n));
    if (reply.size() > AgentNotesStdio::maxReply)
      return state.finish(std::nullopt);
    auto lineFeed = reply.find('\n');
    if (lineFeed != std::string::npos) {
      auto json = parseJson(std::string_view(reply).substr(0, lineFeed));
      std::optional<Json> response;
      if (json && json->is_object())
        if (auto it = json->find("response"); it != json->end() && it->is_object())
          response = *it;
      return state.finish(std::move(response));
    }
    if (n <= 0)
      return state.finish(std::nullopt);
  }
}

void writeLine(int output, const Json& value) {
  std::string line;
  try {
    line = value.dump() + "\n";
  } catch (const Json::exception&) {
    return;
  }
  for (size_t done = 0; done < line.size();) {
    ssize_t n = ::write(output, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return; // the agent stopped reading; nothing to report it to
    done += static_cast<size_t>(n);
  }
}

bool reachesLoopbackV6(const uint32_t words[4]) {
  bool any = words[0] == 0 && words[1] == 0 && words[2] == 0 && words[3] == 0;
  bool mapped = words[0] == 0 && words[1] == 0 && words[2] == htonl(0xFFFF) &&
                words[3] == htonl(INADDR_LOOPBACK);
  return any || mapped;
}

struct ListenEntry {
  bool reachesLoopback = false;
  uint16_t port = 0;
  uid_t uid = 0;
};

// One row of /proc/net/tcp or tcp6 that is a listening socket, or nothing.
std::optional<ListenEntry> parseListenRow(const std::string& row, bool v6) {
  std::istringstream in(row);
  std::string slot, local, remote, state, queues, timer, retransmits;
  unsigned long uid = 0;
  if (!(in >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid) ||
      state != "0A")
    return std::nullopt;
  auto colon = local.find(':');
  if (colon == std::string::npos || colon != (v6 ? 32u : 8u))
    return std::nullopt;
  ListenEntry entry;
  entry.port = static_cast<uint16_t>(std::stoul(local.substr(colon + 1), nullptr, 16));
  entry.uid = static_cast<uid_t>(uid);
  // Addresses are printed as the raw 32-bit words of the kernel's network-order values.
  auto word = [&](size_t i) { return uint32_t(std::stoul(local.substr(i * 8, 8), nullptr, 16)); };
  if (!v6) {
    entry.reachesLoopback = word(0) == htonl(INADDR_LOOPBACK) || word(0) == htonl(INADDR_ANY);
  } else {
    uint32_t words[4] = {word(0), word(1), word(2), word(3)};
    entry.reachesLoopback = reachesLoopbackV6(words);
  }
  return entry;
}

} // namespace

namespace {

// At least one listener that takes loopback connections on `port`, and all of them `uid`'s.
bool ownedListener(const std::vector<ListenEntry>& entries, uint16_t port, uid_t uid) {
  bool found = false;
  for (const auto& entry : entries) {
    if (entry.port != port || !entry.reachesLoopback)
      continue;
    if (entry.uid != uid)
      return false;
    found = true;
  }
  return found;
}

// The listening TCP sockets of one family from the kernel's socket diagnostics, which walk the
// listeners only (the text tables walk every socket); nothing when that is not available.
std::optional<std::vector<ListenEntry>> listenersFromKernel(int family) {
  UniqueFd fd(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
  if (!fd)
    return std::nullopt;
  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } message{};
  message.header.nlmsg_len = sizeof message;
  message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  message.request.sdiag_family = static_cast<uint8_t>(family);
  message.request.sdiag_protocol = IPPROTO_TCP;
  message.request.idiag_states = 1u << 10; // TCP_LISTEN
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (::sendto(fd.get(), &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel),
               sizeof kernel) < 0)
    return std::nullopt;
  std::vector<ListenEntry> entries;
  alignas(nlmsghdr) char buffer[32768];
  for (;;) {
    ssize_t received = ::recv(fd.get(), buffer, sizeof buffer, 0);
    if (received < 0 && errno == EINTR)
      continue;
    if (received <= 0)
      return std::nullopt;
    int length = static_cast<int>(received);
    for (auto* header = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(header, length);
         header = NLMSG_NEXT(header, length)) {
      if (header->nlmsg_type == NLMSG_DONE)
        return entries;
      if (header->nlmsg_type == NLMSG_ERROR)
        return std::nullopt;
      const auto* socket = reinterpret_cast<const inet_diag_msg*>(NLMSG_DATA(header));
      ListenEntry entry;
      entry.port = ntohs(socket->id.idiag_sport);
      entry.uid = socket->idiag_uid;
      entry.reachesLoopback = family == AF_INET
                                  ? socket->id.idiag_src[0] == htonl(INADDR_LOOPBACK) ||
                                        socket->id.idiag_src[0] == htonl(INADDR_ANY)
                                  : reachesLoopbackV6(socket->id.idiag_src);
      entries.push_back(entry);
    }
  }
}

} // namespace

bool AgentNotesStdio::listenerBelongsTo(uint16_t port, uid_t uid) {
  auto v4 = listenersFromKernel(AF_INET);
  auto v6 = listenersFromKernel(AF_INET6);
  if (!v4 || !v6)
    return listenerBelongsTo(port, uid, "/proc/net");
  v4->insert(v4->end(), v6->begin(), v6->end());
  return ownedListener(*v4, port, uid);
}

bool AgentNotesStdio::listenerBelongsTo(uint16_t port, uid_t uid, const std::string& procNet) {
  std::vector<ListenEntry> entries;
  for (bool v6 : {false, true}) {
    std::ifstream table(procNet + (v6 ? "/tcp6" : "/tcp"));
    std::string row;
    std::getline(table, row); // the header
    while (std::getline(table, row)) {
      try {
        if (auto entry = parseListenRow(row, v6))
          entries.push_back(*entry);
      } catch (const std::exception&) {
        return false; // a table we cannot read proves nothing
      }
    }
  }
  return ownedListener(entries, port, uid);
}

Json AgentNotesStdio::makeError(const Json& id, int code, const std::string& message) {
  return Json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

namespace {

struct RelayTry {
  std::optional<Json> response;
  bool again = false; // nothing that a moment later may not change
};

RelayTry relayOnce(const Json& message, const std::string& connectionFile) {
  auto bridge = readConnectionFile(connectionFile);
  if (!bridge) {
    struct stat info {};
    return {std::nullopt, ::lstat(connectionFile.c_str(), &info) != 0 && errno == ENOENT};
  }
  std::string frame;
  try {
    frame = Json{{"token", bridge->token}, {"request", message}}.dump();
  } catch (const Json::exception&) {
    return {};
  }
  if (frame.size() > AgentNotesStdio::maxRequestFrame)
    return {};
  frame += '\n';
  UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  UniqueFd cancel(::eventfd(0, EFD_CLOEXEC));
  if (!socket || !cancel)
    return {};
  RelayState state;
  std::thread worker(exchange, socket.get(), cancel.get(), bridge->port, std::move(frame),
                     std::ref(state));
  auto result = state.wait(AgentNotesStdio::exchangeTimeout);
  uint64_t one = 1;
  [[maybe_unused]] auto n = ::write(cancel.get(), &one, sizeof one);
  worker.join();
  const bool again = !result; // read before the answer is moved out
  return {std::move(result), again};
}

} // namespace

// The bridge turns a connection away while every place is taken (other clients of this user may
// keep it busy), and a restarting application has no file or no listener for a moment. The
// notes tools only read, so a request whose answer was lost does no harm when it is made again.
// A notification is never answered: it is sent once.
std::optional<Json> AgentNotesStdio::relay(const Json& message, const std::string& connectionFile) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + retryBound;
  const bool request = message.is_object() && message.contains("id");
  auto pause = std::chrono::milliseconds(10);
  for (;;) {
    RelayTry attempt = relayOnce(message, connectionFile);
    if (attempt.response || !attempt.again || !request || Clock::now() + pause >= end)
      return std::move(attempt.response);
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(100));
  }
}

void AgentNotesStdio::run(const std::string& connectionFile, int input, int output) {
  std::signal(SIGPIPE, SIG_IGN);
  auto answer = [&](const std::string& line) {
    auto message = parseJson(line);
    if (!message || !message->is_object())
      writeLine(output, makeError(nullptr, -32700, "Invalid JSON"));
    else if (auto response = relay(*message, connectionFile))
      writeLine(output, *response);
    else if (auto id = message->find("id"); id != message->end())
      writeLine(output, makeError(*id, -32000, unavailable));
  };
  auto tooLong = [&] { writeLine(output, makeError(nullptr, -32600, "Request too large")); };
  std::string buffer;
  bool skipping = false; // the rest of a line already answered as too long
  std::string chunk(readSize, '\0');
  for (;;) {
    ssize_t n = ::read(input, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    buffer.append(chunk, 0, static_cast<size_t>(n));
    size_t lineFeed;
    while ((lineFeed = buffer.find('\n')) != std::string::npos) {
      std::string line = buffer.substr(0, lineFeed);
      buffer.erase(0, lineFeed + 1);
      if (std::exchange(skipping, false))
        continue;
      line.size() > maxLine ? tooLong() : answer(line);
    }
    if (buffer.size() > maxLine) {
      if (!skipping)
        tooLong();
      skipping = true;
      buffer.clear();
    }
  }
  // The last line may come without its line feed.
  if (!skipping && !buffer.empty())
    answer(buffer);
}

} // namespace orv
