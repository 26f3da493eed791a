/*
 * Talks to sway over its Unix socket in length-prefixed frames carrying JSON. A request opens a
 * connection, sends one frame, reads one reply and closes; the two watchers subscribe and then
 * keep their connection for the events that follow. Replies pass a size limit before they are read
 * and a cost limit before they are parsed. The static focusedIn and focusedOutputIn work on text
 * alone and need no socket.
 */
#include "platform/workspace/SwayIpc.h"

#include "base/JsonParseBudget.h"
#include "base/MemoryHandBack.h"
#include "base/StrictJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace orv {
namespace {

constexpr char magic[] = "i3-ipc";
// The array also holds a terminating zero, which is not part of the frame.
constexpr size_t magicSize = 6;
constexpr uint32_t runCommand = 0, subscribe = 2, getOutputs = 3, getTree = 4;

// Owns one connected descriptor, or -1 when the path did not fit or the connection failed. Copying
// is ruled out because two owners would close the same descriptor.
class IpcFd {
public:
  explicit IpcFd(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating zero has to fit as well: Linux has 108 bytes here, so a path may have at
    // most 107.
    if (path.empty() || path.size() >= sizeof address.sun_path)
      return;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ~IpcFd() {
    if (fd >= 0)
      ::close(fd);
  }
  IpcFd(const IpcFd&) = delete;
  IpcFd& operator=(const IpcFd&) = delete;
  int fd = -1;
};

// A frame is 6 bytes of magic, then length and type as 4 bytes each in the machine's byte order,
// then the payload: ["window"] has 10 bytes and goes out as 24. A partial send counts as failure,
// and MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE.
bool sendMessage(int fd, uint32_t type, const std::string& payload) {
  std::string message(magic, magicSize);
  const uint32_t header[2] = {uint32_t(payload.size()), type};
  message.append(reinterpret_cast<const char*>(header), sizeof header);
  message += payload;
  return ::send(fd, message.data(), message.size(), MSG_NOSIGNAL) == ssize_t(message.size());
}

enum class ReadStatus { done, timedOut, ended };

// Reads exactly `size` bytes, each read within `timeout`.
ReadStatus readExactly(int fd, char* into, size_t size, std::chrono::milliseconds timeout) {
  size_t got = 0;
  while (got < size) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, int(timeout.count()));
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready == 0)
      return ReadStatus::timedOut;
    // A failed poll is treated like a failed read, and a read of 0 bytes means that the peer
    // closed; both end the reading. Signals merely restart the wait, with a fresh time-out.
    const ssize_t n = ready < 0 ? -1 : ::read(fd, into + got, size - got);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return ReadStatus::ended;
    got += size_t(n);
  }
  return ReadStatus::done;
}

struct Message {
  enum class Status { message, ended, badFrame } status = Status::ended;
  std::string payload;
};

// One message of at most `maxBytes`. Its payload grows as its bytes arrive, so an announced
// length costs nothing until it is sent; a frame cut short leaves the stream out of step, so it
// is a bad frame like a wrong magic or an oversized one.
Message readMessage(int fd, std::chrono::milliseconds timeout, size_t maxBytes) {
  using Status = Message::Status;
  char head[magicSize + 8];
  // A stream that stops or falls silent inside the header reports `ended`; past the header the
  // same thing is a bad frame.
  if (readExactly(fd, head, sizeof head, timeout) != ReadStatus::done)
    return {Status::ended, {}};
  uint32_t size = 0;
  // Copied out because the length sits at offset 6, which is not aligned for a uint32_t. The type
  // that follows it is not compared with anything.
  std::memcpy(&size, head + magicSize, 4);
  if (std::memcmp(head, magic, magicSize) != 0 || size > maxBytes)
    return {Status::badFrame, {}};
  std::string payload;
  // A payload of 150000 bytes, for example, is read as 65536, 65536 and 18928. An empty one skips
  // the loop and is still a message.
  constexpr size_t step = 64 * 1024;
  while (payload.size() < size) {
    const size_t have = payload.size();
    payload.resize(have + std::min<size_t>(step, size - have));
    if (readExactly(fd, payload.data() + have, payload.size() - have, timeout) != ReadStatus::done)
      return {Status::badFrame, {}};
  }
  return {Status::message, std::move(payload)};
}

// The payload's JSON, or a discarded value when it is none or its parse would cost more than
// `maxCost`. A big one's memory goes back to the system soon after.
nlohmann::json parseBounded(const std::string& payload, size_t maxCost) {
  if (payload.size() >= JsonParseBudget::trimAfterCost)
    MemoryHandBack::soon();
  // Asked before parsing, so a small text that would grow into a huge tree is turned away before
  // that tree is built.
  if (jsonTreeCost(payload) > maxCost)
    return nlohmann::json(nlohmann::json::value_t::discarded);
  return parseJsonOrDiscarded(payload);
}

// Searches depth first, tiled children before floating ones. A focused node without a "pid", such
// as an empty workspace, is no window and the search goes on below it. The result points into
// `node`, so the tree has to outlive it.
const nlohmann::json* focusedNode(const nlohmann::json& node) {
  if (node.value("focused", false) && node.contains("pid"))
    return &node;
  for (const char* children : {"nodes", "floating_nodes"})
    if (auto it = node.find(children); it != node.end() && it->is_array())
      for (const auto& child : *it)
        if (const auto* found = focusedNode(child))
          return found;
  return nullptr;
}

std::optional<std::string> stringField(const nlohmann::json& node, const char* name) {
  // A missing field, a JSON null, another type and an empty string all read as absent.
  auto it = node.find(name);
  if (it == node.end() || !it->is_string() || it->get<std::string>().empty())
    return std::nullopt;
  return it->get<std::string>();
}

} // namespace

SwayIpc::SwayIpc(std::string socket, std::chrono::milliseconds timeout)
    : socket_(std::move(socket)), timeout_(timeout) {}

std::optional<std::string> SwayIpc::request(uint32_t type, const std::string& payload) const {
  // With a connection for each request, a reply that comes after the time-out cannot be taken for
  // the answer to the next request.
  IpcFd ipc(socket_);
  if (ipc.fd < 0 || !sendMessage(ipc.fd, type, payload))
    return std::nullopt;
  auto reply = readMessage(ipc.fd, timeout_, maxReplyBytes);
  if (reply.status != Message::Status::message)
    return std::nullopt;
  return std::move(reply.payload);
}

std::optional<SwayIpc::Window> SwayIpc::focusedIn(const std::string& treeJson) {
  const auto tree = parseBounded(treeJson, maxReplyTreeCost);
  if (tree.is_discarded())
    return std::nullopt;
  const auto* node = focusedNode(tree);
  if (!node)
    return std::nullopt;
  Window window;
  // A "pid" that is no integer leaves the identifier at 0 and the window is still returned.
  if (auto pid = node->find("pid"); pid != node->end() && pid->is_number_integer())
    window.processIdentifier = pid->get<int>();
  window.appId = stringField(*node, "app_id");
  if (auto props = node->find("window_properties"); props != node->end() && props->is_object())
    window.windowClass = stringField(*props, "class");
  window.title = stringField(*node, "name").value_or("");
  return window;
}

std::optional<SwayIpc::Window> SwayIpc::focusedWindow() const {
  const auto tree = request(getTree, "");
  return tree ? focusedIn(*tree) : std::nullopt;
}

std::optional<SwayIpc::Output> SwayIpc::focusedOutputIn(const std::string& outputsJson) {
  const auto outputs = parseBounded(outputsJson, maxReplyTreeCost);
  // A discarded parse is no array either, so this covers unreadable text too.
  if (!outputs.is_array())
    return std::nullopt;
  for (const auto& o : outputs) {
    if (!o.is_object() || !o.value("focused", false))
      continue;
    const auto rect = o.find("rect");
    // The first focused output decides: if its rectangle is missing or incomplete the answer is
    // none, and later outputs are not tried.
    if (rect == o.end() || !rect->is_object())
      return std::nullopt;
    Output output;
    output.name = stringField(o, "name").value_or("");
    for (auto [field, into] : {std::pair{"x", &output.x},
                               {"y", &output.y},
                               {"width", &output.width},
                               {"height", &output.height}}) {
      const auto v = rect->find(field);
      if (v == rect->end() || !v->is_number_integer())
        return std::nullopt;
      *into = v->get<int>();
    }
    // Just the size has to be positive; x and y may be negative, as for an output placed left of
    // the layout's origin.
    if (output.width <= 0 || output.height <= 0)
      return std::nullopt;
    return output;
  }
  return std::nullopt;
}

std::optional<SwayIpc::Output> SwayIpc::focusedOutput() const {
  const auto outputs = request(getOutputs, "");
  return outputs ? focusedOutputIn(*outputs) : std::nullopt;
}

bool SwayIpc::command(const std::string& text) const {
  const auto reply = request(runCommand, text);
  if (!reply)
    return false;
  const auto results = parseBounded(*reply, maxReplyTreeCost);
  // Sway answers with an array holding a result for each command in the text; the first one
  // decides. No reply, an empty array or a missing "success" counts as failure.
  return results.is_array() && !results.empty() && results[0].value("success", false);
}

void SwayIpc::watchWindows(const std::function<void()>& changed,
                           const std::function<bool()>& stop) const {
  IpcFd ipc(socket_);
  if (ipc.fd < 0 || !sendMessage(ipc.fd, subscribe, R"(["window"])") ||
      readMessage(ipc.fd, timeout_, maxReplyBytes).status != Message::Status::message)
    return;
  while (!stop()) {
    pollfd p{ipc.fd, POLLIN, 0};
    // This time-out is no failure: it brings the loop back to ask `stop`. An interrupted poll
    // takes the same way.
    const int ready = ::poll(&p, 1, int(timeout_.count()));
    if (ready < 0 && errno != EINTR)
      return;
    if (ready <= 0)
      continue;
    // An event: its payload is read whole (and never parsed), then the focus is asked again.
    if (readMessage(ipc.fd, std::chrono::milliseconds(5000), maxEventBytes).status !=
        Message::Status::message)
      return;
    // Runs on the watching thread, so the next event waits in the socket until it returns.
    changed();
  }
}

SwayIpc::WatchEnd SwayIpc::watchBindings(const std::function<void(const std::string&)>& ran,
                                         const std::function<bool()>& stop,
                                         const std::function<void()>& subscribed) const {
  IpcFd ipc(socket_);
  if (ipc.fd < 0)
    return WatchEnd::unreachable;
  if (!sendMessage(ipc.fd, subscribe, R"(["binding"])"))
    return WatchEnd::closed;
  const auto answer = readMessage(ipc.fd, timeout_, maxReplyBytes);
  if (answer.status == Message::Status::badFrame)
    return WatchEnd::badFrame;
  // If the connection ended, the payload is empty and parses to a discarded value; the status then
  // tells `closed` from a refusal by sway.
  const auto reply = parseBounded(answer.payload, maxEventTreeCost);
  const auto success = reply.is_object() ? reply.find("success") : reply.end();
  if (success == reply.end() || *success != true)
    return answer.status == Message::Status::message ? WatchEnd::noSubscription : WatchEnd::closed;
  // Called after sway has confirmed, so bindings run from here on are reported, even if they fire
  // before the first poll.
  if (subscribed)
    subscribed();
  while (!stop()) {
    pollfd p{ipc.fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, int(timeout_.count()));
    if (ready < 0 && errno != EINTR)
      return WatchEnd::closed;
    if (ready <= 0)
      continue;
    // Giving up inside a frame would lose the place in the stream and end the watch, so each read
    // may take 5 s here, whatever `timeout_` is.
    const auto event = readMessage(ipc.fd, std::chrono::milliseconds(5000), maxEventBytes);
    if (event.status != Message::Status::message)
      return event.status == Message::Status::badFrame ? WatchEnd::badFrame : WatchEnd::closed;
    const auto json = parseBounded(event.payload, maxEventTreeCost);
    // A discarded event is no object, so it falls through both tests and the watch goes on.
    const auto binding = json.is_object() ? json.find("binding") : json.end();
    if (binding != json.end() && binding->is_object())
      if (auto command = stringField(*binding, "command"))
        ran(*command);
  }
  return WatchEnd::stopped;
}

} // namespace orv
