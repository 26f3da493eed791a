#pragma once

#include "platform/ipc/IpcClient.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orv {

// One lasting connection to the detector service, shared by the calls of one client object.
// Connecting (which may start the service and wait for it) runs on a thread of its own; calls
// made meanwhile are sent once it is open. When the connection cannot be made, its peer is
// refused, or it closes, every call still waiting hears of it through its failure handler, and
// `onInvalidated` runs once. close() ends it without calling anyone back.
class AmbrelleConnection : public std::enable_shared_from_this<AmbrelleConnection> {
public:
  using ReplyHandler = std::function<void(const nlohmann::json& reply)>;
  using FailureHandler = std::function<void()>;
  struct Message {
    std::string method;
    nlohmann::json args;
    ReplyHandler onReply;
    FailureHandler onFailure;      // may be empty: the caller then waits for its own time-out
    std::function<bool()> waiting; // false once the caller no longer waits for the reply
  };

  static std::shared_ptr<AmbrelleConnection> open(IpcClient::Service service,
                                                  std::function<void()> onInvalidated);
  ~AmbrelleConnection();

  void send(Message message);
  void close();
  bool isClosed() const;

private:
  explicit AmbrelleConnection(std::function<void()> onInvalidated)
      : onInvalidated_(std::move(onInvalidated)) {}
  void connected(IpcClient::Connected result);
  void dispatch(Message message);
  // Marks the connection closed and fails every waiting call; tells the owner once.
  void invalidate();
  bool gaveUp() const;

  mutable std::mutex mutex_;
  enum class State { connecting, open, closed } state_ = State::connecting;
  std::shared_ptr<IpcClient> client_;
  std::vector<Message> queued_;
  std::map<std::int64_t, FailureHandler> inFlight_;
  std::int64_t nextMessage_ = 1;
  std::function<void()> onInvalidated_;
};

} // namespace orv
