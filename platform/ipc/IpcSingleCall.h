#pragma once

#include "platform/ipc/IpcClient.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace orv {

// One call on a connection of its own: connecting (which may start the service and wait for
// it) runs on a thread of its own, then the call is sent. The caller hears of the reply, or of
// the connection failing or closing first; close() ends the connection, at once or as soon as
// it is made, and no handler runs after it.
class IpcSingleCall : public std::enable_shared_from_this<IpcSingleCall> {
public:
  struct Handlers {
    std::function<bool()> gaveUp;                       // stop trying to connect
    std::function<void(const nlohmann::json&)> onReply; // the call's reply
    std::function<void()> onUnavailable; // no connection, refused, or closed before a reply
  };

  static std::shared_ptr<IpcSingleCall> make() {
    return std::shared_ptr<IpcSingleCall>(new IpcSingleCall());
  }

  void start(IpcClient::Service service, std::string method, nlohmann::json args,
             Handlers handlers);
  void close();

private:
  IpcSingleCall() = default;
  // False when the call was closed first (the client is then closed too).
  bool adopt(const std::shared_ptr<IpcClient>& client);

  std::mutex mutex_;
  bool closed_ = false;
  std::shared_ptr<IpcClient> client_;
};

} // namespace orv
