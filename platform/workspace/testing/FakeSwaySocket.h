#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace orv::testing {

// A stand-in for sway's IPC socket at a path of the test's own: a real Unix socket speaking
// sway's i3-ipc framing ("i3-ipc", the payload's length and the message's type, both 32 bits in
// the machine's order, then the payload). Either a subscriber is accepted and sent events from
// the test's thread, or answerRequests() answers one request per connection on a thread of its
// own, as sway answers swaymsg.
class FakeSwaySocket {
public:
  static constexpr uint32_t subscribeType = 2, bindingEventType = 0x80000005;

  // Listens at `path` (a socket already there is replaced).
  explicit FakeSwaySocket(std::filesystem::path path);
  ~FakeSwaySocket();
  FakeSwaySocket(const FakeSwaySocket&) = delete;
  FakeSwaySocket& operator=(const FakeSwaySocket&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // One frame as sway writes it.
  static std::string frame(uint32_t type, std::string_view payload);

  // Waits up to `limit` for a connection and its first message, and answers it as sway answers
  // a subscription; that message's payload (["binding"]), or nothing when none came.
  std::optional<std::string> acceptSubscription(std::chrono::milliseconds limit);
  // sway's binding event for `command` to the subscriber; whether it was sent whole.
  bool binding(const std::string& command);
  // A frame to the subscriber; whether it was sent whole.
  bool send(uint32_t type, std::string_view payload);
  // Bytes to the subscriber as they are, `repeat` times (a frame too large to hold).
  bool sendRaw(std::string_view bytes, size_t repeat = 1);
  // Waits up to `limit` until the subscriber hangs up; whether it did.
  bool peerHungUp(std::chrono::milliseconds limit);
  // Ends the subscriber's connection.
  void dropPeer();
  // Stops listening and removes the socket, as a sway that ends; listen() starts again.
  void close();
  bool listen();

  // Answers each connection's one request with `answer(type, payload)` on a thread of its own,
  // until destroyed.
  using Answer = std::function<std::string(uint32_t type, const std::string& payload)>;
  void answerRequests(Answer answer);

private:
  std::filesystem::path path_;
  int listenFd_ = -1;
  int peer_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread server_;
};

} // namespace orv::testing
