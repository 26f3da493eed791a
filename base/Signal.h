#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orv {

// A list of slots told of one kind of change, for models used on one thread. Slots run in the
// order they were connected; a slot may connect or disconnect slots while it runs, and a slot
// disconnected during a notification is not run by it any more.
template <class... Args> class Signal {
public:
  using Slot = std::function<void(Args...)>;
  using Connection = uint64_t;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  Connection connect(Slot slot) {
    slots_.push_back({next_, std::make_shared<Slot>(std::move(slot))});
    return next_++;
  }

  void disconnect(Connection connection) {
    std::erase_if(slots_, [&](const auto& entry) { return entry.first == connection; });
  }

  size_t slotCount() const { return slots_.size(); }

  void notify(Args... args) const {
    const auto snapshot = slots_;
    for (const auto& [connection, slot] : snapshot)
      if (isConnected(connection))
        (*slot)(args...);
  }

private:
  bool isConnected(Connection connection) const {
    for (const auto& entry : slots_)
      if (entry.first == connection)
        return true;
    return false;
  }

  std::vector<std::pair<Connection, std::shared_ptr<Slot>>> slots_;
  Connection next_ = 1;
};

} // namespace orv
