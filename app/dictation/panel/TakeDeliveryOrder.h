#pragma once

#include "base/Executor.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace orv {

// Keeps the texts of takes made one after another in the order they were pressed for: a take
// may start while the last one is still being transcribed, and its text must not reach the
// field (or the clipboard) first. Each take holds a turn from its start; its delivery runs once
// every earlier turn is over. A turn is over when its holder lets it go or is gone. Main thread
// only.
class TakeDeliveryOrder {
public:
  class Turn;
  using TurnRef = std::shared_ptr<Turn>;

  explicit TakeDeliveryOrder(Executor& main);
  ~TakeDeliveryOrder();
  TakeDeliveryOrder(const TakeDeliveryOrder&) = delete;
  TakeDeliveryOrder& operator=(const TakeDeliveryOrder&) = delete;

  // A new take's turn, after every turn held now.
  TurnRef enter();
  // Runs `deliver` at once when no earlier turn is held, else (on the main executor) once the
  // last of them is over. A second call for the same turn replaces the first.
  void inTurn(const TurnRef& turn, std::function<void()> deliver);
  // Whether an earlier turn is still held.
  bool mustWait(const TurnRef& turn) const;

private:
  struct State;
  std::shared_ptr<State> state_;
};

class TakeDeliveryOrder::Turn {
public:
  ~Turn();
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;

private:
  friend class TakeDeliveryOrder;
  Turn(std::weak_ptr<State> state, uint64_t id) : state_(std::move(state)), id_(id) {}
  std::weak_ptr<State> state_;
  uint64_t id_;
};

} // namespace orv
