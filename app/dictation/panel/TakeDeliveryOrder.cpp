#include "app/dictation/panel/TakeDeliveryOrder.h"

#include <utility>

namespace orv {

struct TakeDeliveryOrder::State {
  explicit State(Executor& m) : main(m) {}
  Executor& main;
  uint64_t next = 1;
  // Held turns by id (so in order), each with its delivery once it waits for one.
  std::map<uint64_t, std::function<void()>> held;

  void leave(uint64_t id, const std::weak_ptr<State>& self) {
    if (held.erase(id) == 0 || held.empty())
      return;
    auto first = held.begin();
    if (!first->second)
      return;
    // Posted: the turn that ended may be let go inside a call of the take that held it.
    main.post([self, id = first->first] {
      auto state = self.lock();
      if (!state)
        return;
      auto it = state->held.find(id);
      if (it == state->held.end() || it != state->held.begin() || !it->second)
        return;
      auto deliver = std::exchange(it->second, nullptr);
      deliver();
    });
  }
};

TakeDeliveryOrder::TakeDeliveryOrder(Executor& main) : state_(std::make_shared<State>(main)) {}

TakeDeliveryOrder::~TakeDeliveryOrder() = default;

TakeDeliveryOrder::Turn::~Turn() {
  if (auto state = state_.lock())
    state->leave(id_, state_);
}

TakeDeliveryOrder::TurnRef TakeDeliveryOrder::enter() {
  const uint64_t id = state_->next++;
  state_->held.emplace(id, nullptr);
  return TurnRef(new Turn(state_, id));
}

bool TakeDeliveryOrder::mustWait(const TurnRef& turn) const {
  return turn && !state_->held.empty() && state_->held.begin()->first < turn->id_;
}

void TakeDeliveryOrder::inTurn(const TurnRef& turn, std::function<void()> deliver) {
  auto it = turn ? state_->held.find(turn->id_) : state_->held.end();
  if (it == state_->held.end() || it == state_->held.begin())
    return deliver();
  it->second = std::move(deliver);
}

} // namespace orv
