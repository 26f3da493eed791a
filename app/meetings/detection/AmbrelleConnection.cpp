#include "app/meetings/detection/AmbrelleConnection.h"

#include <thread>

namespace orv {

std::shared_ptr<AmbrelleConnection> AmbrelleConnection::open(IpcClient::Service service,
                                                             std::function<void()> onInvalidated) {
  auto connection =
      std::shared_ptr<AmbrelleConnection>(new AmbrelleConnection(std::move(onInvalidated)));
  std::weak_ptr<AmbrelleConnection> weak = connection;
  std::thread([weak, service = std::move(service)] {
    auto result = IpcClient::connect(
        service,
        [weak] {
          auto self = weak.lock();
          return !self || self->gaveUp();
        },
        [weak] {
          if (auto self = weak.lock())
            self->invalidate();
        });
    if (auto self = weak.lock())
      self->connected(std::move(result));
    else if (result.client)
      result.client->invalidate();
  }).detach();
  return connection;
}

AmbrelleConnection::~AmbrelleConnection() {
  close();
}

bool AmbrelleConnection::gaveUp() const {
  std::lock_guard lock(mutex_);
  if (state_ == State::closed)
    return true;
  // While connecting, the queue holds every message sent so far; before the first there is
  // someone about to send.
  if (queued_.empty())
    return false;
  for (const auto& message : queued_)
    if (!message.waiting || message.waiting())
      return false;
  return true;
}

void AmbrelleConnection::connected(IpcClient::Connected result) {
  if (!result.client)
    return invalidate();
  std::vector<Message> queued;
  {
    std::lock_guard lock(mutex_);
    if (state_ == State::closed) {
      result.client->invalidate();
      return;
    }
    state_ = State::open;
    client_ = result.client;
    queued.swap(queued_);
  }
  for (auto& message : queued)
    dispatch(std::move(message));
}

void AmbrelleConnection::send(Message message) {
  {
    std::lock_guard lock(mutex_);
    if (state_ == State::connecting) {
      queued_.push_back(std::move(message));
      return;
    }
    if (state_ == State::closed) {
      if (message.onFailure)
        message.onFailure();
      return;
    }
  }
  dispatch(std::move(message));
}

void AmbrelleConnection::dispatch(Message message) {
  std::shared_ptr<IpcClient> client;
  std::int64_t number;
  {
    std::lock_guard lock(mutex_);
    client = client_;
    number = nextMessage_++;
    if (client && message.onFailure)
      inFlight_[number] = message.onFailure;
  }
  std::weak_ptr<AmbrelleConnection> weak = weak_from_this();
  bool sent = client && client->call(message.method, message.args,
                                     [weak, number, onReply = message.onReply](const auto& reply) {
                                       if (auto self = weak.lock()) {
                                         std::lock_guard lock(self->mutex_);
                                         self->inFlight_.erase(number);
                                       }
                                       onReply(reply);
                                     });
  if (sent)
    return;
  {
    std::lock_guard lock(mutex_);
    inFlight_.erase(number);
  }
  if (message.onFailure)
    message.onFailure();
}

void AmbrelleConnection::invalidate() {
  std::vector<FailureHandler> failures;
  std::function<void()> onInvalidated;
  {
    std::lock_guard lock(mutex_);
    state_ = State::closed;
    for (auto& message : queued_)
      if (message.onFailure)
        failures.push_back(std::move(message.onFailure));
    queued_.clear();
    for (auto& [number, failure] : inFlight_)
      failures.push_back(std::move(failure));
    inFlight_.clear();
    onInvalidated.swap(onInvalidated_);
    client_.reset();
  }
  for (auto& failure : failures)
    failure();
  if (onInvalidated)
    onInvalidated();
}

void AmbrelleConnection::close() {
  std::shared_ptr<IpcClient> client;
  {
    std::lock_guard lock(mutex_);
    state_ = State::closed;
    queued_.clear();
    inFlight_.clear();
    onInvalidated_ = nullptr;
    client.swap(client_);
  }
  if (client)
    client->invalidate();
}

bool AmbrelleConnection::isClosed() const {
  std::lock_guard lock(mutex_);
  return state_ == State::closed;
}

} // namespace orv
