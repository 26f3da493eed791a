/*
 * Runs one request on a detached thread: connect, hand the client to the object, send the call.
 * adopt() and close() meet under one mutex, so whichever comes second invalidates the client.
 */
#include "platform/ipc/IpcSingleCall.h"

#include <thread>

namespace orv {

bool IpcSingleCall::adopt(const std::shared_ptr<IpcClient>& client) {
  {
    std::lock_guard lock(mutex_);
    if (!closed_) {
      client_ = client;
      return true;
    }
  }
  client->invalidate();
  return false;
}

void IpcSingleCall::close() {
  std::shared_ptr<IpcClient> client;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    client = std::move(client_);
  }
  if (client)
    client->invalidate();
}

void IpcSingleCall::start(IpcClient::Service service, std::string method, nlohmann::json args,
                          Handlers handlers) {
  // The thread holds the object, so the caller may drop its own pointer while connecting goes on.
  std::thread([self = shared_from_this(), service = std::move(service), method = std::move(method),
               args = std::move(args), handlers = std::move(handlers)] {
    auto connected = IpcClient::connect(service, handlers.gaveUp, handlers.onUnavailable);
    if (!connected.client) {
      handlers.onUnavailable();
      return;
    }
    // Closed while connecting: adopt() has ended the client, and no handler is told.
    if (!self->adopt(connected.client))
      return;
    if (!connected.client->call(method, args, handlers.onReply))
      handlers.onUnavailable();
  }).detach();
}

} // namespace orv
